/*
 * Paints the task button by polling and routes its taps. Update counts down and calls Refresh,
 * which copies the level runner's current task into the button's own TaskSystem and fills the text
 * fields from it. A tap does not use that copy: gotHandler and taskGuide go to the company's
 * runner. SetTap remembers which of the two is wired, and gone_ ends the polling for good. Bind
 * has to come before Start, because Start takes the fields from the view.
 */
#include "foundation/MainLineTaskController.h"

#include "data/Calculator.h"
#include "data/GlobalDataManager.h"
#include "features/DailySign.h"
#include "headquarters/Company.h"
#include "headquarters/TaskSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kLastTown = "Shanghai";
constexpr std::size_t kTownCount = 5;

// The town's line is done: its stored id lies beyond its last row.
bool LineFinished(const std::string& town) {
  DataManager* data = GlobalDataManager::GetData(town);
  if (!data) return false;
  try {
    const TaskRow* last = data->DataTablesHelper().TaskLineLimit().second;
    // The comparison is strict: with 20 as the last row's id, a stored id of 20 is still open and
    // 21 is finished.
    return last && last->TaskID < data->taskId;
  } catch (const std::exception&) {
    return false;  // a town without a line has nothing to point at
  }
}

Company* LevelCompany() { return Company::Instance(); }

TaskSystem* CompanyRunner() {
  Company* company = LevelCompany();
  return company ? company->MainlineTask.Get() : nullptr;
}

}  // namespace

std::string MainLineTaskController::RealName(std::string_view name) {
  if (name == "Sanya") return "三亚";
  if (name == "wulumuqi") return "乌鲁木齐";
  if (name == "Haerbin") return "哈尔滨";
  if (name == "Shanghai") return "上海";
  return "";
}

void MainLineTaskController::Awake() {
  system = GetNode()->AddComponent<TaskSystem>();
  system->Init();
}

void MainLineTaskController::OnEnable() {
  if (TaskSystem* runner = CompanyRunner()) runner->AfterGuide();
}

void MainLineTaskController::Start() {
  gotBtn = view;
  if (view) {
    descriptionText = view->m_text;
    rewardText = view->m_reward;
    processText = view->m_SpeedOfProgress;
    statusCtl = view->m_c1;
  } else {
    engine::Log::Warning("MainLineTaskController: no task button view was given");
  }
  _defaultDuration = _tickDuration = kRefreshSeconds;
}

void MainLineTaskController::Update() {
  if (gone_ || !view) return;
  _tickDuration -= engine::Engine::Current()->DeltaTime();
  if (_tickDuration > 0) return;
  // The overshoot is dropped, so a frame of 0.25 s gives one refresh and not two.
  _tickDuration = _defaultDuration;
  Refresh();
}

void MainLineTaskController::Dispose() {
  if (view) view->Dispose();
}

void MainLineTaskController::SetTap(Tap tap) {
  // Refresh calls this each time, so an unchanged tap returns early. While the button is missing
  // tap_ stays as it was, and a later refresh tries again.
  if (tap == tap_ || !gotBtn || !gotBtn->view) return;
  tap_ = tap;
  if (tap == Tap::Take) gotBtn->view->onClick.Set([this] { gotHandler(); });
  else gotBtn->view->onClick.Set([this] { taskGuide(); });
}

void MainLineTaskController::Refresh() {
  if (gone_ || !view || !view->view || view->view->IsDisposed()) return;
  GlobalData& global = GlobalDataManager::GlobalData();

  if (global.IsNewGuide_2 && global.IsFirstOpenGame && global.TaskId() == 2) {
    DailySignOpen();
    // Cleared at once, or the next refresh would start another sign-in.
    global.IsFirstOpenGame = false;
  }

  // Only the last town's table is looked at; the number of unlocked towns covers the others.
  if (LineFinished(kLastTown) && global.UnlockLevel.size() >= kTownCount) {
    engine::Log::Info("MainLineTask: every town's line is done; the task button goes");
    Dispose();
    gone_ = true;
    return;
  }

  TaskSystem* level = TaskSystem::Instance();
  // Without a level runner the last copied task stays and goes on being shown.
  if (system && level) system->currentTask = level->currentTask;
  const std::shared_ptr<ITask> task = system ? system->currentTask : nullptr;

  if (task) {
    const bool complete = task->IsAllComplete();
    auto [current, target] = task->Progress();
    const std::string counts = std::to_string(current) + "/" + std::to_string(target);
    // The colour follows IsAllComplete and not the two numbers: 3 of 5 on an incomplete task reads
    // "3/5" in red.
    if (processText) processText->SetText((complete ? "[color=#4cf935]" : "[color=#F04237]") + counts + "[/color]");
    if (descriptionText) descriptionText->SetText(task->TaskDescription);
    if (rewardText) rewardText->SetText("+" + Calculator::GoldToString(task->Reward()));
    SetTap(complete ? Tap::Take : Tap::Guide);
    if (statusCtl) statusCtl->SetSelectedIndex(complete ? 1 : 0);
    return;
  }

  SetTap(Tap::Guide);
  if (statusCtl) statusCtl->SetSelectedIndex(0);
  // This branch runs again on every refresh without a task, hence the test for a coin that is
  // already disposed.
  if (view->m_coin && !view->m_coin->IsDisposed()) view->m_coin->Dispose();
  std::string open;
  // The order of TownScenes decides which town is named. GetData is tested separately because
  // LineFinished also returns false for a town without data.
  for (const auto& town : GlobalDataManager::TownScenes())
    if (GlobalDataManager::GetData(town) && !LineFinished(town)) {
      open = town;
      break;
    }
  if (descriptionText) descriptionText->SetText("请前往[color=#F04237]" + RealName(open) + "[/color]查看任务目标");
  if (processText) processText->SetText("");
  if (rewardText) rewardText->SetText("");
}

void MainLineTaskController::gotHandler() {
  TaskSystem* runner = CompanyRunner();
  if (!runner) {
    engine::Log::Warning("MainLineTask: reward tapped, but the level has no task runner");
    return;
  }
  // The tap handler stays wired here; the next Refresh picks the new one from the task it then
  // finds.
  runner->TakeReward();
}

void MainLineTaskController::taskGuide() {
  TaskSystem* runner = CompanyRunner();
  if (!runner) {
    engine::Log::Warning("MainLineTask: guide tapped, but the level has no task runner");
    return;
  }
  engine::Log::Info("MainLineTask: guide of task " + std::to_string(runner->currentTask ? runner->currentTask->TaskId : 0));
  runner->TaskGuide();
  // The first-run guide moves on only after the task's own guide has been started, and only while
  // its second stage is open.
  if (!GlobalDataManager::GlobalData().IsNewGuide_2 && postStage2_2) postStage2_2();
}

void MainLineTaskController::DailySignOpen() {
  if (auto* e = engine::Engine::Current()) e->StartTask(SignInLater(), this);
}

engine::Task MainLineTaskController::SignInLater() {
  co_await engine::Delay{kSignInDelaySeconds};
  DailySign::Create();
}
