// A branch build in a headless run of the real boot and town scenes.
#include <gtest/gtest.h>

#include "tests/foundation/BootWorld.h"
#include "town/CityManger.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

TEST(TownLevelRun, NextBranchBuildsAtItsTablePriceInTheLoadedTown) {
  BootWorld world("town_level");
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  SceneQuery* query = SceneQuery::Instance();
  CityManger* city = CityManger::Instance();
  ASSERT_NE(query, nullptr);
  ASSERT_FALSE(query->lstRest().empty());
  Rest* next = city->GetDisableRest();
  ASSERT_NE(next, nullptr);
  const std::size_t built = city->LstEnableRest.size();
  Money price = city->NextBuildMoney();
  ASSERT_GT(price.Sign(), 0);

  TownWallet::SetGold(price);
  EXPECT_EQ(city->CouldBuild(), UpgradeReason::NotEnough);  // the check is strict
  ASSERT_TRUE(city->RestBuild());                            // the build pays at equal gold
  EXPECT_EQ(TownWallet::Gold(), Money(0));
  EXPECT_TRUE(next->IsUnlock());
  EXPECT_EQ(city->LstEnableRest.size(), built + 1);
  EXPECT_EQ(query->LastUpgradeBuilding.Get(), next->GetNode());
  world.Run(1.0f);
  EXPECT_EQ(next->GetLevel(), 1);
}
