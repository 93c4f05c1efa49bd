/*
 * Checks when the sign-in, online, mission and town badges light their dot and when they clear it.
 * A test sets up game state through the subsystems, the company and the clock, then takes one of
 * two paths. It either asks CheckImpl for the answer at once, or runs the world for a second so
 * that the badge's own polling carries the answer over to the dot. The dot is made before the
 * badge and has to stay alive for as long as polling is expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "support/FeatureWorld.h"
#include "features/DailySign.h"
#include "features/DailyMissionData.h"
#include "features/NotifyDailySign.h"
#include "features/NotifyMission.h"
#include "features/NotifyOnline.h"
#include "features/NotifyTownSwitch.h"
#include "features/OnlineTimeSpan.h"
#include "platform/ui/GGraph.h"

namespace {

// Starts hidden, so a dot seen visible later was switched on by the badge.
std::shared_ptr<fgui::GObject> Dot() {
  auto dot = std::make_shared<fgui::GGraph>();
  dot->SetVisible(false);
  return dot;
}

// The town map as the badge reads it: buttons made on first show, each locked or not, with its price.
struct FakeTownButton {
  bool locked = true;
  Money price;
  bool Locked() const { return locked; }
  // The comparison is strict: with a price of 1000, a company holding 1000 gets false and one
  // holding 1001 gets true.
  bool CouldUnLock() const { return price < Company::Instance()->Gold(); }
};
class FakeTownMap : public engine::Component {
 public:
  // Empty until the map is first shown, which is a different state from a shown map with an empty
  // list. The badge has to cope with both the missing list and null-free entries in it.
  std::optional<std::vector<std::shared_ptr<FakeTownButton>>> CityBtns;
};

class Badges : public FeatureWorld {};

}  // namespace

TEST_F(Badges, SignInOnUntilTodayIsSignedAndOnAgainAfterMidnight) {
  auto dot = Dot();
  NotifyDailySign badge(dot);
  Run(1.0f);
  EXPECT_TRUE(dot->visible());
  DailySign::Sign();
  Run(1.0f);
  EXPECT_FALSE(dot->visible());
  // One second past midnight the sign-in of the day before no longer counts, although nobody
  // touched the record.
  SetNow(2024, 3, 8, 0, 0, 1);
  Run(1.0f);
  EXPECT_TRUE(dot->visible());
}

TEST_F(Badges, OnlineOnAtTheHourStillOnAfterTakingOffAfterMidnight) {
  auto dot = Dot();
  NotifyOnline badge(dot);
  // The limit is one hour inclusive: 3599 seconds leave the badge off, 3600 turn it on.
  OnlineSubSystem::Instance()->SetCurrentTimeSpan(TimeSpan::FromSeconds(3599));
  EXPECT_FALSE(badge.CheckImpl());
  OnlineSubSystem::Instance()->SetCurrentTimeSpan(TimeSpan::FromSeconds(3600));
  Run(1.0f);
  EXPECT_TRUE(dot->visible());
  // Taking the reward does not clear this badge. It goes off only with the new day, which also
  // resets the taken mark checked at the end.
  Online().SetGot(true);
  Run(1.0f);
  EXPECT_TRUE(dot->visible());
  SetNow(2024, 3, 8, 0, 0, 1);
  Run(1.0f);
  EXPECT_FALSE(dot->visible());
  EXPECT_FALSE(Online().Got());
}

TEST_F(Badges, MissionBadgeByMissionStatesAndTheBonus) {
  using S = MissionState;
  // The badge shows if some mission is Complete, or if all three are Got and the bonus is not
  // taken. Got, Got, Running without the bonus stays dark, while Got, Complete, Got lights up even
  // with the bonus taken.
  struct Case {
    std::vector<S> states;
    bool bonusTaken;
    bool shown;
  } cases[] = {
      {{S::Running, S::Complete, S::Running}, false, true},
      {{S::Got, S::Got, S::Got}, false, true},
      {{S::Got, S::Got, S::Got}, true, false},
      {{S::Got, S::Got, S::Running}, false, false},
      {{S::Got, S::Complete, S::Got}, true, true},
  };
  DailyMissionSubSystem* sys = DailyMissionSubSystem::Instance();
  ASSERT_EQ(sys->missons.size(), 3u);
  // Only CheckImpl is called in this test, never the polling, so a dot that nobody keeps is
  // enough.
  NotifyMission badge(Dot(), sys);
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < 3; ++i) sys->missons[i]->SetState(c.states[i]);
    sys->SetCurrentGot(c.bonusTaken);
    EXPECT_EQ(badge.CheckImpl(), c.shown) << testing::PrintToString(c.states) << " bonus " << c.bonusTaken;
  }
}

TEST_F(Badges, TownMapOnWhileALockedTownIsAffordable) {
  engine::Node* map = Make("TownIndex");
  auto* town = map->AddComponent<FakeTownMap>();
  auto dot = Dot();
  NotifyTownSwitchOf<FakeTownMap> badge(dot, town);
  EXPECT_FALSE(badge.CheckImpl());  // the map was never shown: no buttons
  company->SetGold(Money(1000));
  town->CityBtns.emplace();
  // Costs nothing but is already unlocked, so it must not light the badge. Only the second town,
  // locked at 1000, can do that.
  town->CityBtns->push_back(std::make_shared<FakeTownButton>(FakeTownButton{false, Money(0)}));
  town->CityBtns->push_back(std::make_shared<FakeTownButton>(FakeTownButton{true, Money(1000)}));
  EXPECT_FALSE(badge.CheckImpl());  // equal to the investment is not enough
  company->SetGold(Money(1001));
  Run(1.0f);
  EXPECT_TRUE(dot->visible());
  (*town->CityBtns)[1]->locked = false;  // bought
  EXPECT_FALSE(badge.CheckImpl());
  (*town->CityBtns)[1]->locked = true;
  company->SetGold(Money(10));
  EXPECT_FALSE(badge.CheckImpl());
  // The map goes with its level: the badge turns off and polls nothing that is gone.
  company->SetGold(Money(5000));
  // With 5000 gold and a locked town at 1000 the badge would be on if the map still stood, so the
  // dark dot below comes from the map being gone.
  engine.Destroy(map);
  Run(1.0f);
  EXPECT_FALSE(dot->visible());
  // Losing the map only turns the badge off and its loop keeps polling. Disposing the dot is what
  // ends the loop, at the next poll.
  EXPECT_TRUE(badge.Running());
  dot->Dispose();
  Run(1.0f);
  EXPECT_FALSE(badge.Running());
}
