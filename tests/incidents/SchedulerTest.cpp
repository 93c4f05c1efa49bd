// The incident host and its tap and swipe schedulers: when the loops start, what they raise, the
// cap of three live incidents, the half-second tick, and the loops' ends.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <algorithm>

#include "incidents/EventCDConfig.h"
#include "incidents/Fire.h"
#include "incidents/StealFood.h"
#include "incidents/StealFoodManage.h"
#include "IncidentWorld.h"

namespace {

class Scheduler : public IncidentWorld {};

// An incident that only announces itself.
class Quiet : public EventTriggerBase {
public:
  void Success() override {}
  void EventTimeOut() override {}
  void Failed() override {}
};

}  // namespace

TEST_F(Scheduler, TwoBranchesRaiseNothing) {
  AddBranches(2);
  Frame();  // the host starts and counts
  EXPECT_EQ(Host()->_restCount, 2);
  Run(400);
  EXPECT_TRUE(Live().empty());
}

TEST_F(Scheduler, FiveBranchesAtLoadBringTheThiefAt60AndTheFireAt100) {
  AddBranches(5);
  Frame();
  Run(59.5f);
  EXPECT_TRUE(Live().empty());
  Run(1);
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::StealFood});
  EXPECT_TRUE(ClickEventSystem::Instance()->isActive) << "paused while its thief walks";
  Run(39);
  EXPECT_EQ(Live().size(), 1u);
  Run(1);
  EXPECT_EQ(Live(), (std::vector<E_TriggerType>{E_TriggerType::StealFood, E_TriggerType::Fire}));
  EXPECT_TRUE(SlideEventSystem::Instance()->isActive);
}

TEST_F(Scheduler, FourBranchesStartOnlyTheTapLoop) {
  AddBranches(4);
  Frame();
  Run(130);
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::StealFood});
}

TEST_F(Scheduler, BuildingABranchRestartsTheTapWait) {
  AddBranches(4);
  Frame();
  Run(40);
  AddBranch();
  Host()->ActiveSystem();
  Run(40);  // 80 s in: the first wait began again at 40 s
  EXPECT_TRUE(Live().empty());
  Run(21);
  EXPECT_EQ(Live().front(), E_TriggerType::StealFood);
}

TEST_F(Scheduler, ABranchBuiltWhileTheThiefWalksBringsTheCarOnlyAfterIt) {
  AddBranches(4);
  Frame();
  Run(61);
  StealFood* thief = Find<StealFood>();
  ASSERT_NE(thief, nullptr);
  AddBranch();
  Host()->ActiveSystem();
  Run(130);  // two cycles of the new loop while the thief walks
  auto live = Live();
  EXPECT_EQ(live.front(), E_TriggerType::StealFood);
  EXPECT_EQ(std::count(live.begin(), live.end(), E_TriggerType::PeerCompetition), 0);
  for (int k = 0; k < 5; ++k) thief->OnClick();
  Run(63);
  live = Live();
  EXPECT_EQ(std::count(live.begin(), live.end(), E_TriggerType::PeerCompetition), 1) << "the car is due next";
}

TEST_F(Scheduler, NeverMoreThanThreeLive) {
  AddBranches(5);
  Frame();
  CityTriggerSystem* host = Host();
  Quiet* made[4];
  for (auto*& q : made) {
    q = Make("quiet")->AddComponent<Quiet>();
    host->OnEventCreate.Raise(host, q);
  }
  EXPECT_EQ(host->Triggers.size(), 3u) << "the fourth notice is ignored";
  Run(130);
  EXPECT_EQ(host->Triggers.size(), 3u);
  EXPECT_EQ(Find<StealFood>(), nullptr) << "a full host takes no new incident";
  EXPECT_FALSE(ClickEventSystem::Instance()->isActive) << "nothing made, nothing to wait for";
  host->OnEventDispose.Raise(host, made[0]);
  host->OnEventDispose.Raise(host, made[0]);  // told twice
  EXPECT_EQ(host->Triggers.size(), 2u);
}

// A cycle that placed nothing leaves its scheduler running: the next cycle brings the rival car.
TEST_F(Scheduler, ACycleThatMadeNothingDoesNotPause) {
  for (int k = 0; k < 4; ++k) AddBranch(false);
  Frame();
  Run(61);
  EXPECT_TRUE(Live().empty()) << "no restaurant for a thief";
  EXPECT_FALSE(ClickEventSystem::Instance()->isActive);
  Run(60);
  EXPECT_EQ(Live(), std::vector<E_TriggerType>{E_TriggerType::PeerCompetition});
}

TEST_F(Scheduler, CoolDownsAreReadEachCycle) {
  EXPECT_EQ(TownEventCD::EventCDConfig::CDTime.at("AdEvent"), 80);
  EXPECT_EQ(TownEventCD::EventCDConfig::CDTime.at("ClickEvent"), 60);
  EXPECT_EQ(TownEventCD::EventCDConfig::CDTime.at("SlideEvent"), 100);
  AddBranches(4);
  Frame();
  Run(30);
  TownEventCD::EventCDConfig::CDTime["ClickEvent"] = 10;
  Run(31);  // this wait was 60 s; the next one will be 10 s
  EXPECT_EQ(Live().size(), 1u);
  TownEventCD::EventCDConfig::CDTime["ClickEvent"] = 60;
}

TEST_F(Scheduler, ALongFrameGivesOneTick) {
  Frame();
  int ticks = 0;
  Host()->OnTick.Subscribe([&](CityTriggerSystem*, std::int64_t) { ++ticks; });
  engine.Step(0.3f);
  EXPECT_EQ(ticks, 0);
  engine.Step(1.7f);
  EXPECT_EQ(ticks, 1);
  for (int k = 0; k < 6; ++k) engine.Step(0.1f);  // 0.5 s run down, then below 0
  EXPECT_EQ(ticks, 2);
}

// The loops belong to the host and read their scheduler through a weak handle: once the scheduler
// is gone (the level is going) they end without touching it.
TEST_F(Scheduler, LoopsEndWithTheirScheduler) {
  AddBranches(5);
  Frame();
  engine::Destroy(ClickEventSystem::Instance());
  engine::Destroy(SlideEventSystem::Instance());
  Frame();
  Run(120);
  EXPECT_TRUE(Live().empty());
}

#endif
