#pragma once
// A headless level for the daily features: the calendar clock fixed at 2024-03-07 10:00, a fresh
// save root, the headquarters with its rooms (management level 1), the daily tables, and the
// run-long online and mission services started again on this test's engine.
#include <chrono>

#include "features/DailyMissionSubSystem.h"
#include "features/OnlineSubSystem.h"
#include "platform/device/Calendar.h"
#include "support/HqWorld.h"

inline Sheets DailySheets() {
  Sheets s = RoomSheets();
  s["DailyMission"] =
      "MissionID,MissionType,RequiredAmount,TitleText,TextDescription\n"
      "1,TakeMoney,100,Earn,Earn 100\n2,SpendMoney,50,Spend,Spend 50\n3,Order,2,Orders,Deliver 2\n";
  s["DailyMissionReward"] = "CompanyLevel,MissionReward,AllMissionReward\n1,2000,10000\n2,2400,12000\n";
  return s;
}

class FeatureWorld : public HqWorld {
 protected:
  void SetUp() override {
    engine::Calendar::SetLocalNow(2024, 3, 7, 10, 0, 0);
    HqWorld::SetUp();
    Bind(DailySheets());
    inside = MakeInterior();
    company = MakeCompany();
    Frame();
    OnlineSubSystem::Instance()->StartCounting();
    OnlineSubSystem::Instance()->CurrentTimeSpan();  // today's record begins
    DailyMissionSubSystem::Instance()->StartMonitor();
  }
  void TearDown() override {
    HqWorld::TearDown();
    engine::Calendar::UseSystemClock();
  }

  // Whole seconds of frames of 0.25 s (the services wait in real time, virtual here).
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.25f) engine.Step(0.25f);
  }
  static void SetNow(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    engine::Calendar::SetLocalNow(y, m, d, h, min, s);
  }
  static OnlineTimeSpan& Online() { return *GlobalDataManager::GlobalData().TodayOnline; }

  Company* company = nullptr;
  CompanyInside* inside = nullptr;
};
