/*
 * Keeps the global record filled with the day's missions and one live object per usable record
 * entry to count its events. CoreInit hooks level loads and starts a repeating day check; a level
 * load and a new day both lead to MakeObjects, which throws the old objects away and builds new
 * ones over the record's data. Two tokens track the check: alive_ ties it to this object, and
 * running_ tells whether an engine still keeps it.
 */
#include "features/DailyMissionSubSystem.h"

#include <algorithm>

#include "data/GlobalDataManager.h"
#include "features/DailyMissionData.h"
#include "features/DailyMissionKinds.h"
#include "foundation/SceneEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"

// Unsubscribed first, so no level load can call back into an object being destroyed.
DailyMissionSubSystem::~DailyMissionSubSystem() {
  SceneEvent::OnPostFiniSceneLoad.Unsubscribe(levelLoaded_);
  DisposeObjects();
}

void DailyMissionSubSystem::CoreInit() {
  // The objects follow the level: its headquarters, riders and mini-game are new after a switch.
  levelLoaded_ = SceneEvent::OnPostFiniSceneLoad.Subscribe([this](const std::string&) {
    // A later run in the same process has a new engine: the day check starts again on it.
    if (running_.expired()) StartMonitor();
    else MakeObjects();
  });
  StartMonitor();
}

// Replacing alive_ drops the previous owner token, which ends an older check, so a second call
// leaves one check running. Without a current engine the local token dies on return, running_
// expires, and the next level load tries again.
void DailyMissionSubSystem::StartMonitor() {
  alive_ = std::make_shared<int>(0);
  auto running = std::make_shared<int>(0);
  running_ = running;
  if (auto* e = engine::Engine::Current())
    e->StartTask(MonitorOnElapsed(kMonitorSeconds, std::move(running)), std::weak_ptr<const void>(alive_));
  DailyMissionData& data = Record();
  // A full list left from yesterday is not touched here: with three entries Draw is skipped, and
  // the check's first pass, 5 s later, replaces them.
  if ((data.list.empty() || !data.currentDate.SameDay(DateTime::Now())) && data.list.size() < kMissionCount) Draw(data);
  MakeObjects();
}

DailyMissionData& DailyMissionSubSystem::Record() {
  auto& record = GlobalDataManager::GlobalData().DailyMissionData;
  if (!record) record = std::make_shared<DailyMissionData>();
  return *record;
}

bool DailyMissionSubSystem::CurrentGot() { return Record().got; }
void DailyMissionSubSystem::SetCurrentGot(bool v) { Record().got = v; }

void DailyMissionSubSystem::Draw(DailyMissionData& data) {
  DataManager* town = DataManager::Instance();
  if (!town) return;
  const auto& rows = town->DataTablesHelper().DailyMissionRows();
  auto listed = [&](int id) {
    return std::any_of(data.list.begin(), data.list.end(), [&](const auto& m) { return m && m->MissionID() == id; });
  };
  // The rows still free, one per mission id, in file order; each pick takes one out, so the draw
  // ends even when the table holds fewer than three missions.
  std::vector<const DailyMissionRow*> free;
  for (const auto& row : rows)
    if (!listed(row.MissionID) &&
        std::none_of(free.begin(), free.end(), [&](const DailyMissionRow* r) { return r->MissionID == row.MissionID; }))
      free.push_back(&row);
  if (data.list.size() + free.size() < kMissionCount)
    engine::Log::Warning("DailyMission: the table holds too few missions for three; all " + std::to_string(free.size()) +
                         " left are taken");
  auto& random = engine::Random::Global();
  while (data.list.size() < kMissionCount && !free.empty()) {
    const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(free.size())));
    // The reference is to the table's own entry, not to the slot in free, so it stays valid after
    // the erase.
    const DailyMissionRow& row = *free[pick];
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
    auto mission = std::make_shared<MissionData>();
    mission->SetMissionID(row.MissionID);
    mission->SetType(row.MissionType);
    data.Add(std::move(mission));
  }
}

void DailyMissionSubSystem::DisposeObjects() {
  for (auto& m : missons)
    if (m) m->Dispose();
  missons.clear();
}

void DailyMissionSubSystem::MakeObjects() {
  // The old objects go before new ones are made, so no event is counted twice on one record.
  DisposeObjects();
  auto& record = GlobalDataManager::GlobalData().DailyMissionData;
  if (!record) return;
  for (const auto& data : record->list)
    if (auto mission = DailyMissionFactory::Create(data)) missons.push_back(std::move(mission));
  madeOver_ = record;
}

void DailyMissionSubSystem::NewDay() {
  DailyMissionData& data = Record();
  // Draw only tops the list up to three, so without this clear yesterday's missions would stay.
  data.list.clear();
  Draw(data);
  MakeObjects();
  data.currentDate = DateTime::Now().Date();
  data.got = false;
  GlobalDataManager::SetDirty();
  engine::Log::Info("DailyMission: a new day, " + std::to_string(data.list.size()) + " missions drawn");
}

int DailyMissionSubSystem::GetAllCompleteCount() {
  // The objects may still belong to a record that has since been replaced; comparing the handles
  // catches that before counting.
  if (madeOver_.lock() != GlobalDataManager::GlobalData().DailyMissionData) MakeObjects();
  int n = 0;
  for (auto& m : missons)
    if (m && m->IsAllComplete()) ++n;
  return n;
}

engine::Task DailyMissionSubSystem::MonitorOnElapsed(float seconds, std::shared_ptr<int> running) {
  (void)running;  // released with this frame: the check has stopped
  for (;;) {
    co_await engine::Delay{seconds};
    if (Record().currentDate.SameDay(DateTime::Now())) continue;
    NewDay();
  }
}
