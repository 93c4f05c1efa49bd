/*
 * Drives one goal at a time along the town's range of task ids. Init builds the goal from the
 * global id, Update polls it and raises EventFinish while it is complete, and TakeReward pays and
 * advances through NextTask. The id lives in the global data, with a copy in the town's manager
 * that NextTask updates. A null currentTask means that no goal of this line applies.
 */
#include "headquarters/TaskSystem.h"

#include "data/Calculator.h"
#include "data/GlobalDataManager.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "headquarters/TaskFactory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"
#include "platform/ui/StageEngine.h"

namespace {

constexpr const char* kMainScreenObject = "FUI_Main";

DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

// The town's (first, last) rows; nulls for a town without a line.
DataTablesHelper::Pair<TaskRow> Line() {
  DataTablesHelper* tables = Tables();
  if (!tables) return {nullptr, nullptr};
  // A throw while reading the limits counts as a town without a line, so callers need only a null
  // check.
  try {
    return tables->TaskLineLimit();
  } catch (const std::exception&) {
    return {nullptr, nullptr};
  }
}

// Null when there is no town, no row with this id or no goal class for the row.
std::shared_ptr<ITask> MakeTask(int id) {
  DataTablesHelper* tables = Tables();
  const TaskRow* row = tables ? tables->QueryTaskRowById(id) : nullptr;
  return row ? TaskFactory::Make(*row) : nullptr;
}

}  // namespace

TaskSystem* TaskSystem::Instance() { return SceneHelper::GetOrAddComponent<TaskSystem>(); }

int TaskSystem::currentTaskId() { return GlobalDataManager::GlobalData().TaskId(); }
void TaskSystem::SetcurrentTaskId(int id) { GlobalDataManager::GlobalData().SetTaskId(id); }

void TaskSystem::Init() {
  if (hasInit) return;
  // Update calls Init every frame, so this flag keeps later calls from rebuilding the goal and
  // taking over the company's runner again.
  hasInit = true;
  UpdateRate = 1.0f;
  updateRate = 1.0f;
  if (Company* company = Company::Instance()) company->MainlineTask = this;
  auto [first, last] = Line();
  const int id = currentTaskId();
  // With a line of 101 to 110, id 100 gives no goal until AfterGuide moves on, and 111 gives none
  // because the line is done.
  currentTask = first && last && id >= first->TaskID && id <= last->TaskID ? MakeTask(id) : nullptr;
}

void TaskSystem::Update() {
  Init();
  updateRate -= engine::Engine::Current() ? engine::Engine::Current()->DeltaTime() : 0.0f;
  if (updateRate >= 0) return;
  Poll();
  // The countdown restarts from the full interval and drops the overshoot: with frames of 0.3 s it
  // goes 0.7, 0.4, 0.1, -0.2, so a poll comes every 1.2 s.
  updateRate = UpdateRate;
}

void TaskSystem::Poll() {
  if (currentTask && currentTask->State() == TaskState::Going && currentTask->IsAllComplete())
    EventFinish.Raise(this, TaskEvent{currentTask->TaskId});
}

Money TaskSystem::TakeReward() {
  if (!currentTask || !currentTask->IsAllComplete()) return Money(0);
  Company* company = Company::Instance();
  if (!company) {
    engine::Log::Warning("TaskSystem: no headquarters to pay the reward of task " + std::to_string(currentTask->TaskId));
    return Money(0);
  }
  // The finished goal and its reward are held here because NextTask replaces currentTask, while
  // the reward is still needed for the return value.
  const std::shared_ptr<ITask> done = currentTask;
  const Money reward = done->Reward();
  engine::Log::Warning("完成任务[id:" + std::to_string(done->TaskId) + "]【" + done->TaskDescription + "】 收益：【" +
                       reward.ToString() + "】");
  company->SetGoldByHand(company->GoldByHand() + reward);
  NextTask();
  FoodBoxClearCount = 0;
  if (goldTransition) goldTransition();
  return reward;
}

void TaskSystem::NextTask() {
  const int id = currentTaskId() + 1;
  SetcurrentTaskId(id);
  DataManager* town = DataManager::Instance();
  auto [first, last] = Line();
  // For a line ending at 110, stepping on from 110 stores 111 both globally and in the town and
  // clears the goal. The town's copy stays at 111 even if the global id runs higher. Without a
  // line only the global id advances.
  if (!last || id > last->TaskID) {
    if (town && last) town->taskId = last->TaskID + 1;
    currentTask = nullptr;
    return;
  }
  if (town) town->taskId = id;
  currentTask = MakeTask(id);
}

// NextTask adds one, so an id just below the line, such as 100 before a line starting at 101,
// lands on the first goal. An id already inside the line is left alone.
void TaskSystem::AfterGuide() {
  auto [first, last] = Line();
  if (first && currentTaskId() < first->TaskID) NextTask();
}

void TaskSystem::TaskGuide() {
  if (!currentTask) {
    const std::string town = GlobalDataManager::GetLatestScene();
    engine::Log::Info("TaskSystem: this town's line is done, going to " + town);
    if (!town.empty()) SceneHelper::Instance()->LoadLevel(town);
    return;
  }
  // Goals guided by other means are not handled here, so the call ends without a click.
  if (currentTask->GuideCarrie() != static_cast<int>(TaskGuideCarrie::UI)) return;
  engine::Engine* e = engine::Engine::Current();
  engine::Node* main = e ? e->Find(kMainScreenObject) : nullptr;
  if (!main) {
    engine::Log::Warning("TaskSystem: no main screen to guide task " + std::to_string(currentTask->TaskId));
    return;
  }
  // A copy: a click may change the goal.
  const std::vector<std::string> paths = currentTask->GuidePaths;
  for (const auto& path : paths) {
    auto target = fgui::DisplayObjectInfo::ToGObject(main->Find(path));
    // The cast gives null both for no object and for an object of another kind, so one check
    // covers the two.
    auto button = std::dynamic_pointer_cast<fgui::GButton>(target);
    if (!button) {
      engine::Log::Warning("TaskSystem: guide path " + path + " leads to no button; skipped");
      continue;
    }
    button->FireClick(false);
  }
}
