#pragma once
// Today's three daily missions: drawn from the current town's table on a new day, restored from the
// global record otherwise, replaced within 5 s of midnight. Lives for the whole run; at every level
// load the mission objects are made again over the same records, so they count the new level's
// events.
#include <memory>
#include <vector>

#include "features/DailyMissionBase.h"
#include "foundation/CoreInitable.h"
#include "foundation/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

class DailyMissionData;

class DailyMissionSubSystem : public Singleton<DailyMissionSubSystem>, public CoreInitable {
 public:
  static constexpr float kMonitorSeconds = 5.0f;
  static constexpr std::size_t kMissionCount = 3;

  std::vector<std::unique_ptr<DailyMissionBase>> missons;

  DailyMissionSubSystem() = default;
  ~DailyMissionSubSystem();
  DailyMissionSubSystem(const DailyMissionSubSystem&) = delete;
  DailyMissionSubSystem& operator=(const DailyMissionSubSystem&) = delete;

  void CoreInit() override;
  // (Re)starts the day check on the current engine and takes up the current record.
  void StartMonitor();

  // The all-missions bonus of today is taken; writing marks nothing.
  bool CurrentGot();
  void SetCurrentGot(bool v);
  // Evaluates every mission (a running one that reached its amount becomes complete) and counts the
  // complete or taken ones.
  int GetAllCompleteCount();

 private:
  engine::Task MonitorOnElapsed(float seconds, std::shared_ptr<int> running);
  DailyMissionData& Record();
  // Fills the record up to three missions of distinct rows.
  void Draw(DailyMissionData& data);
  void MakeObjects();
  void DisposeObjects();
  // A new day: fresh missions, bonus open again.
  void NewDay();

  std::weak_ptr<DailyMissionData> madeOver_;  // the record the objects were made for
  std::shared_ptr<int> alive_;                // owns the day check
  std::weak_ptr<int> running_;                // held by the day check while its engine keeps it
  engine::SubscriptionId levelLoaded_ = 0;
};
