/*
 * Exercises the daily missions from the draw through progress and completion to the reward,
 * including the change of day and of level. Most tests act on the company or the clock and read
 * the outcome from the subsystem's mission list, while the last one builds single missions through
 * the factory and feeds them events directly. The list is replaced when a new day is drawn, so a
 * mission pointer must be fetched again after the clock has moved to another date. The saved
 * record in the global data is shared with the subsystem.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/FeatureWorld.h"
#include "features/DailyMissionData.h"
#include "delivery/DeliveryRider.h"
#include "features/DailyMissionKinds.h"
#include "foundation/SceneEvent.h"

namespace {

class Missions : public FeatureWorld {
 protected:
  DailyMissionSubSystem* sys() { return DailyMissionSubSystem::Instance(); }
  // Gives the first mission of that type, or null if none was drawn. Callers dereference the
  // result at once, so they depend on a table whose draw includes the type.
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
  // A set drops repeated values, so three entries at the end prove that no mission was drawn
  // twice.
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
  // Fixes the starting balance, so the next call is a rise of exactly 150 and the cost after it
  // leaves 1090.
  company->SetGold(Money(1000));
  company->SetGold(Money(1150));  // +150 earned
  company->GoldCost(Money(60));   // 60 spent
  // The first order must not be enough and the second must complete the mission, which pins the
  // required amount at two.
  company->AddOrderCount(1);
  EXPECT_EQ(Of(MissionType::TakeMoney)->State(), MissionState::Complete);
  EXPECT_EQ(Of(MissionType::SpendMoney)->State(), MissionState::Complete);
  EXPECT_EQ(Of(MissionType::Order)->State(), MissionState::Running);
  company->AddOrderCount(1);
  EXPECT_EQ(Of(MissionType::Order)->State(), MissionState::Complete);
  EXPECT_EQ(sys()->GetAllCompleteCount(), 3);

  DailyMissionBase* spend = Of(MissionType::SpendMoney);
  // Read before the first take. Both checks compare with this value, so a second payment would
  // show as 4000 instead of 2000.
  const Money before = company->Gold();
  spend->GetReward();
  EXPECT_EQ(company->Gold(), before + Money(2000));
  EXPECT_EQ(spend->State(), MissionState::Got);
  spend->GetReward();
  EXPECT_EQ(company->Gold(), before + Money(2000));
}

TEST_F(Missions, MidnightReplacesTheMissionsWithinFiveSeconds) {
  // Gives the old day some progress and a taken bonus, so that the zeros and the cleared mark
  // below can only come from the change of day.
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
  // The old headquarters is destroyed and a frame is run before the new one is made, so the two do
  // not overlap.
  engine.Destroy(company->GetNode());
  Frame();
  Company* next = MakeCompany();
  Frame();
  // Posted only after the new headquarters is in place, because from this event on the missions
  // must count its orders.
  SceneEvent::PostFiniSceneLoadEvent("shipin");
  next->AddOrderCount(2);
  EXPECT_EQ(Of(MissionType::Order)->State(), MissionState::Complete);
}

TEST_F(Missions, AShortTableGivesFewerMissionsInsteadOfDrawingForEver) {
  // Both mission rows carry the ID 1, so only one distinct mission can be drawn although a day
  // normally has three. The draw has to give up rather than keep looking for other IDs.
  Bind({{"DailyMission", "MissionID,MissionType,RequiredAmount,TitleText,TextDescription\n1,Order,2,A,B\n1,Order,3,A,B\n"},
        {"DailyMissionReward", "CompanyLevel,MissionReward,AllMissionReward\n1,5,6\n"}});
  // The stored list was drawn from the earlier table. Emptying it and moving to another date makes
  // the next day check draw from the new one.
  Record().list.clear();
  SetNow(2024, 3, 9, 9);
  Run(5.0f);
  EXPECT_EQ(sys()->missons.size(), 1u);
}

// Each kind counts its own events: a mini-game with no packed box leaves the progress as it was, a
// rider upgraded twice counts once, spending is counted apart from earning.
TEST_F(Missions, EachKindCountsItsOwnEvents) {
  // Builds a mission outside the subsystem's list, so its progress starts fresh and is not mixed
  // with the day's own draw.
  auto make = [](MissionType type) {
    auto data = std::make_shared<MissionData>();
    data->SetMissionID(1);
    data->SetType(type);
    return DailyMissionFactory::Create(data);
  };
  auto riderA = Make("骑手A")->AddComponent<DeliveryRider>();
  auto riderB = Make("骑手B")->AddComponent<DeliveryRider>();
  struct Case {
    // TakeMoney and SpendMoney get the same events, a gain of 30 and a cost of 5. The first must
    // end at 30 and not at the net 25, the second at 5.
    MissionType type;
    std::function<void(DailyMissionBase&)> events;
    int progress;
  } cases[] = {
      {MissionType::MergeGame, [](DailyMissionBase& m) {
         // The cast is unchecked and relies on the factory making exactly this class for the type,
         // as do the two casts in the cases below.
         auto& g = static_cast<MissionMergeGame&>(m);
         g.RewardCount(1), g.RewardCount(0), g.RewardCount(1);
       }, 2},
      {MissionType::DeliveryGot, [&](DailyMissionBase& m) {
         auto& g = static_cast<MissionDeliveryGot&>(m);
         g.InstanceOnEvtHiredComplete(riderA), g.InstanceOnEvtHiredComplete(riderB);
       }, 2},
      {MissionType::DeliveryUpgrade, [&](DailyMissionBase& m) {
         // The same rider comes twice and another once: three events, but two distinct riders, so
         // the progress is 2.
         auto& u = static_cast<MissionDeliveryUpgrade&>(m);
         u.EvtUpgrade(riderA), u.EvtUpgrade(riderA), u.EvtUpgrade(riderB);
       }, 2},
      {MissionType::TakeMoney, [&](DailyMissionBase&) { company->SetGold(company->Gold() + Money(30)), company->GoldCost(Money(5)); }, 30},
      {MissionType::SpendMoney, [&](DailyMissionBase&) { company->SetGold(company->Gold() + Money(30)), company->GoldCost(Money(5)); }, 5},
      {MissionType::Order, [&](DailyMissionBase&) { company->AddOrderCount(3); }, 3},
  };
  for (auto& c : cases) {
    auto mission = make(c.type);
    ASSERT_TRUE(mission) << static_cast<int>(c.type);
    c.events(*mission);
    EXPECT_EQ(mission->Progress(), Money(c.progress)) << static_cast<int>(c.type);
    // Several cases act on the same company, so each mission is disposed of before the next case
    // raises its events.
    mission->Dispose();
  }
}
