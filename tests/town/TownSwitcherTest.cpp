// The town map of a loaded level: the states of the five town buttons, buying towns strictly in the
// unlock order, travelling to an open town, the order tip and its wait, and short RegionPlan tables.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "tests/foundation/BootWorld.h"
#include "town/TownSwitcher.h"
#include "town/TownWallet.h"

namespace {

using Loc = TownConfig::TownLocation;

class TownMap : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<BootWorld>("town_map");
    world->OpenBootScene();
    ASSERT_TRUE(world->RunUntil([&] { return world->LevelLoaded(); }));
  }
  // Shows the map, which builds its buttons before its first frame.
  TownSwitcher* Show() {
    engine::Node* map = UiPackageManager::Instance()->TownIndex();
    if (!map) return nullptr;
    map->SetActive(true);
    world->Run(0.1f);
    TownSwitcher* s = map->GetComponent<TownSwitcher>();
    return s && s->CityBtns.size() == TownConfig::kTownCount ? s : nullptr;
  }
  static TownSwitcher::BtnTownIndex& Btn(TownSwitcher* s, Loc town) {
    return *s->CityBtns[static_cast<int>(town)];
  }
  static void Tap(TownSwitcher::BtnTownIndex& b) { b.btn->FireClick(); }
  static Money Price(TownSwitcher* s, Loc town) { return Btn(s, town).row->InvestmentAmount; }
  static std::vector<std::string>& Unlocked() { return GlobalDataManager::GlobalData().UnlockLevel; }

  std::unique_ptr<BootWorld> world;
};

TEST_F(TownMap, FreshGameHasShipinCurrentAndTheOthersLocked) {
  TownSwitcher* map = Show();
  ASSERT_NE(map, nullptr);
  const int pages[] = {0, 2, 2, 2, 2};
  for (int i = 0; i < TownConfig::kTownCount; ++i) {
    auto& b = *map->CityBtns[static_cast<std::size_t>(i)];
    ASSERT_TRUE(b.btn && b.c1 && b.overview) << i;
    EXPECT_EQ(b.c1->selectedIndex(), pages[i]) << b.TownName();
    EXPECT_EQ(b.Locked(), i > 0);
    EXPECT_EQ(b.overview->m_c1->selectedIndex(), i == 0 ? 1 : 0);
    ASSERT_TRUE(b.row);
    EXPECT_EQ(b.overview->m_TextScale1->text(), "城市规模：" + b.row->CitySizeDescription.value_or(""));
    EXPECT_EQ(b.overview->m_TextMoney1->text(), Calculator::GoldToString(b.row->InvestmentAmount));
  }
  EXPECT_EQ(Btn(map, Loc::Urumqi).TownName(), "wulumuqi");  // the unlock order is not the scene order
  EXPECT_EQ(Btn(map, Loc::Harbin).TownName(), "Haerbin");

  Tap(Btn(map, Loc::ZhanqiCun));  // the current town: nothing
  world->Run(0.5f);
  EXPECT_FALSE(SceneHelper::Instance()->IsSwitchPending());
  // The back button hides the map.
  map->realView->m_BtnReturn->view->asButton()->FireClick();
  EXPECT_FALSE(map->GetNode()->ActiveSelf());
}

TEST_F(TownMap, TownsAreBoughtInOrderWithGoldAboveThePriceAndOpenOnesAreTravelledTo) {
  TownSwitcher* map = Show();
  ASSERT_NE(map, nullptr);
  auto& sanya = Btn(map, Loc::Sanya);
  auto& urumqi = Btn(map, Loc::Urumqi);

  TownWallet::SetGold(Price(map, Loc::Sanya));  // equal is not enough
  EXPECT_FALSE(sanya.CouldUnLock());
  Tap(sanya);
  EXPECT_TRUE(sanya.Locked());
  EXPECT_EQ(map->controller->selectedIndex(), 0);
  EXPECT_EQ(Unlocked().size(), 1u);

  // Gold enough for wulumuqi while Sanya is still locked: the tip shows for 3 s, nothing is bought.
  const Money rich = Price(map, Loc::Urumqi) + Price(map, Loc::Sanya) + Money(1);
  TownWallet::SetGold(rich);
  Tap(urumqi);
  EXPECT_EQ(map->controller->selectedIndex(), 1);
  EXPECT_TRUE(urumqi.Locked());
  EXPECT_EQ(TownWallet::Gold(), rich);
  world->Run(TownSwitcher::kTipSeconds - 0.3f);
  EXPECT_EQ(map->controller->selectedIndex(), 1);
  world->Run(0.5f);
  EXPECT_EQ(map->controller->selectedIndex(), 0);

  Tap(sanya);
  EXPECT_FALSE(sanya.Locked());
  EXPECT_EQ(sanya.c1->selectedIndex(), 1);
  EXPECT_EQ(sanya.overview->m_c1->selectedIndex(), 1);
  EXPECT_EQ(TownWallet::Gold(), rich - Price(map, Loc::Sanya));
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{"shipin", "Sanya"}));
  EXPECT_TRUE(urumqi.CouldUnLock());                         // now next in order
  EXPECT_FALSE(SceneHelper::Instance()->IsSwitchPending());  // buying does not travel

  engine::LogCapture log;
  Tap(sanya);
  EXPECT_EQ(log.Count("切换城镇 shipin -> Sanya"), 1u);
  ASSERT_TRUE(world->RunUntil(
      [&] {
        return world->LevelLoaded() && GlobalDataManager::GetCurrentScene() == "Sanya" &&
               !SceneHelper::Instance()->IsSwitchPending();
      },
      60));
  TownSwitcher* next = Show();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, map);
  EXPECT_EQ(Btn(next, Loc::Sanya).c1->selectedIndex(), 0);
  EXPECT_EQ(Btn(next, Loc::ZhanqiCun).c1->selectedIndex(), 1);
  EXPECT_EQ(Btn(next, Loc::Urumqi).c1->selectedIndex(), 2);
}

TEST_F(TownMap, TheOrderTipsWaitEndsWithTheMap) {
  TownSwitcher* map = Show();
  ASSERT_NE(map, nullptr);
  TownWallet::SetGold(Price(map, Loc::Shanghai) + Money(1));
  world->Run(2.0f);  // the main screen's first-run guide has typed its greeting: its task is over
  const std::size_t tasks = world->engine.TaskCount();
  Tap(Btn(map, Loc::Shanghai));
  Tap(Btn(map, Loc::Shanghai));  // each tap starts its own wait
  EXPECT_EQ(world->engine.TaskCount(), tasks + 2);
  engine::Destroy(map->GetNode());
  world->Run(TownSwitcher::kTipSeconds + 0.5f);
  EXPECT_EQ(world->engine.TaskCount(), tasks);
}

TEST_F(TownMap, TownsWithoutARegionPlanRowStayLocked) {
  auto& rows = DataManager::Instance()->DataTablesHelper().dataTables.RegionPlan;
  ASSERT_TRUE(rows && rows->size() >= 5u);
  rows->resize(2);  // "shipin" and "Sanya" only
  TownSwitcher* map = Show();
  ASSERT_NE(map, nullptr);
  TownWallet::SetGold(Money(1'000'000'000) * Money(1'000'000'000));
  for (Loc town : {Loc::Urumqi, Loc::Harbin, Loc::Shanghai}) {
    auto& b = Btn(map, town);
    EXPECT_FALSE(b.row);
    EXPECT_TRUE(b.Locked());
    EXPECT_FALSE(b.CouldUnLock());
  }
  Tap(Btn(map, Loc::Sanya));
  EXPECT_FALSE(Btn(map, Loc::Sanya).Locked());
  const Money gold = TownWallet::Gold();
  Tap(Btn(map, Loc::Urumqi));  // next in order, but without a price
  EXPECT_TRUE(Btn(map, Loc::Urumqi).Locked());
  EXPECT_EQ(TownWallet::Gold(), gold);
  EXPECT_EQ(Unlocked().size(), 2u);
  EXPECT_EQ(map->controller->selectedIndex(), 0);
}

}  // namespace
