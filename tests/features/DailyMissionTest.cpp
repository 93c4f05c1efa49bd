#include <gtest/gtest.h>

#include <set>

#include "support/FeatureWorld.h"
#include "features/DailyMissionData.h"
#include "features/DailyMissionKinds.h"
#include "foundation/SceneEvent.h"

namespace {

class Missions : public FeatureWorld {
 protected:
  DailyMissionSubSystem* sys() { return DailyMissionSubSystem::Instance(); }
  DailyMissionBase* Of(MissionType type) {
    for (auto& m : sys()->missons)
      if (m->MissionType() == type) return m.get();
    return nullptr;
  }
  static DailyMissionData& Record() { return *GlobalDataManager::GlobalData().DailyMissionData; }
};

}  // namespace

TEST_F(Missions, AFreshDayDrawsThreeDistinctRunningMissionsWithTheLevelReward) {
  ASSERT_EQ(sys()->missons.size(), 3u);
  std::set<int> ids;
  for (auto& m : sys()->missons) {
    ids.insert(m->MissionID());
    EXPECT_EQ(m->State(), MissionState::Running);
    EXPECT_TRUE(m->Progress().IsZero());
    EXPECT_EQ(m->Reward(), Money(2000));
  }
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(sys()->GetAllCompleteCount(), 0);
}

TEST_F(Missions, GameEventsCompleteTheirMissionsAndATakenRewardPaysOnce) {
  company->SetGold(Money(1000));
  company->SetGold(Money(1150));  // +150 earned
  company->GoldCost(Money(60));   // 60 spent
  company->AddOrderCount(1);
  EXPECT_EQ(Of(MissionType::TakeMoney)->State(), MissionState::Complete);
  EXPECT_EQ(Of(MissionType::SpendMoney)->State(), MissionState::Complete);
  EXPECT_EQ(Of(MissionType::Order)->State(), MissionState::Running);
  company->AddOrderCount(1);
  EXPECT_EQ(Of(MissionType::Order)->State(), MissionState::Complete);
  EXPECT_EQ(sys()->GetAllCompleteCount(), 3);

  DailyMissionBase* spend = Of(MissionType::SpendMoney);
  const Money before = company->Gold();
  spend->GetReward();
  EXPECT_EQ(company->Gold(), before + Money(2000));
  EXPECT_EQ(spend->State(), MissionState::Got);
  spend->GetReward();
  EXPECT_EQ(company->Gold(), before + Money(2000));
}

TEST_F(Missions, MidnightReplacesTheMissionsWithinFiveSeconds) {
  company->SetGold(company->Gold() + Money(500));
  sys()->SetCurrentGot(true);
  SetNow(2024, 3, 8, 0, 0, 1);
  Run(5.0f);
  ASSERT_EQ(sys()->missons.size(), 3u);
  for (auto& m : sys()->missons) {
    EXPECT_TRUE(m->Progress().IsZero());
    EXPECT_EQ(m->State(), MissionState::Running);
  }
  EXPECT_FALSE(sys()->CurrentGot());
  EXPECT_TRUE(Record().currentDate.SameDay(DateTime::FromParts(2024, 3, 8)));
}

// After a town switch the missions count the new level's headquarters, and the old one is gone
// without a dangling subscription.
TEST_F(Missions, ALevelLoadMakesTheMissionsFollowTheNewLevel) {
  engine.Destroy(company->GetNode());
  Frame();
  Company* next = MakeCompany();
  Frame();
  SceneEvent::PostFiniSceneLoadEvent("shipin");
  next->AddOrderCount(2);
  EXPECT_EQ(Of(MissionType::Order)->State(), MissionState::Complete);
}

TEST_F(Missions, AShortTableGivesFewerMissionsInsteadOfDrawingForEver) {
  Bind({{"DailyMission", "MissionID,MissionType,RequiredAmount,TitleText,TextDescription\n1,Order,2,A,B\n1,Order,3,A,B\n"},
        {"DailyMissionReward", "CompanyLevel,MissionReward,AllMissionReward\n1,5,6\n"}});
  Record().list.clear();
  SetNow(2024, 3, 9, 9);
  Run(5.0f);
  EXPECT_EQ(sys()->missons.size(), 1u);
}
