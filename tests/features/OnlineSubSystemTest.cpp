/*
 * Drives the online-time counter through simulated seconds and checks the counted time, its tick
 * event and the day's taken flag. Each test sets the state through the subsystem or the record,
 * lets the world run where time must pass, and reads the result back. The cap of 3600 s holds both
 * for ticking and for InCreaseTime. Listeners are unsubscribed before a test ends, because some of
 * them write into local vectors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/FeatureWorld.h"
#include "features/OnlineTimeSpan.h"

namespace {

class OnlineCount : public FeatureWorld {
 protected:
  OnlineSubSystem* sys() { return OnlineSubSystem::Instance(); }
};

}  // namespace

TEST_F(OnlineCount, CountsOneSecondASecondUpToTheHourAndTicksOnAtTheCap) {
  std::vector<int> ticks;
  auto id = sys()->Tick.Subscribe([&](int s) { ticks.push_back(s); });
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(3598));
  Run(3.0f);
  sys()->Tick.Unsubscribe(id);
  // From 3598 the three seconds give 3599, 3600 and 3600 again: the tick still fires at the cap,
  // only its value stops growing.
  EXPECT_EQ(ticks, (std::vector<int>{3599, 3600, 3600}));
  EXPECT_EQ(sys()->CurrentTimeSpan(), TimeSpan::FromSeconds(3600));
}

TEST_F(OnlineCount, AnAdvertNeverGoesPastTheHour) {
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(55 * 60));
  sys()->InCreaseTime(TimeSpan::FromSeconds(10 * 60));
  EXPECT_EQ(sys()->CurrentTimeSpan(), TimeSpan::FromSeconds(3600));
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(60));
  sys()->InCreaseTime(TimeSpan::FromSeconds(10 * 60));
  EXPECT_EQ(sys()->CurrentTimeSpan(), TimeSpan::FromSeconds(11 * 60));
}

// The date comes from the engine's calendar clock: moving it past midnight starts a new day.
TEST_F(OnlineCount, MidnightResetsTimeAndTakenFlagOnTheNextRead) {
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(1800));
  Online().SetGot(true);
  std::vector<bool> changes;
  // Subscribed after SetGot(true), so the list holds the midnight reset alone.
  auto id = Online().ValueChange.Subscribe([&](bool v) { changes.push_back(v); });
  SetNow(2024, 3, 8, 0, 0, 1);
  Run(1.0f);
  Online().ValueChange.Unsubscribe(id);
  EXPECT_EQ(changes, (std::vector<bool>{false}));
  EXPECT_FALSE(Online().Got());
  // 1 and not 1801: the old day's 1800 s are gone and the second just run counts for the new day.
  EXPECT_EQ(sys()->CurrentTimeSpan(), TimeSpan::FromSeconds(1));
}

TEST_F(OnlineCount, TheSaveMarkStaysBesideOtherListenersOfTheRecord) {
  ASSERT_EQ(Online().ValueChange.Count(), 1u);  // the counter's save mark
  auto id = Online().ValueChange.Subscribe([](bool) {});
  // This read must neither drop the listener added above nor add a second save mark.
  sys()->CurrentTimeSpan();
  EXPECT_EQ(Online().ValueChange.Count(), 2u);
  Online().ValueChange.Unsubscribe(id);
  EXPECT_EQ(Online().ValueChange.Count(), 1u);
}
