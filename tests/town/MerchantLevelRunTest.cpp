// A restaurant signing in a headless run of the real boot and town scenes.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "platform/core/Log.h"
#include "tests/foundation/BootWorld.h"
#include "town/CityManger.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

TEST(MerchantLevelRun, NextRestaurantSignsAtItsTablePriceAndStartsWorking) {
  BootWorld world("merchant_level");
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.1f);  // the attached buildings start
  CityManger* city = CityManger::Instance();
  ASSERT_NE(city, nullptr);
  if (city->LstEnableRest.empty()) {
    TownWallet::SetGold(city->NextBuildMoney());
    ASSERT_TRUE(city->RestBuild());
  }
  Merchant* next = city->GetUnsignMerchant();
  ASSERT_NE(next, nullptr);
  const Money price = city->NextSignMoney();
  ASSERT_GT(price.Sign(), 0);

  engine::LogCapture log;
  TownWallet::SetGold(price);
  EXPECT_EQ(city->CouldSign(), UpgradeReason::NotEnough);  // the page's check is strict
  EXPECT_TRUE(next->CouldSignMerchant());                  // the restaurant's is not
  ASSERT_TRUE(city->SignMerchant());
  EXPECT_EQ(TownWallet::Gold(), Money(0));
  EXPECT_TRUE(next->IsUnlock());
  EXPECT_TRUE(DataManager::Instance()->GetMerchantData(next->GetNode()->Name())->Enable());
  bool queued = false;
  for (const auto& m : city->InviteQueue) queued = queued || m.Get() == next;
  EXPECT_TRUE(queued);
  world.Run(1.0f);
  EXPECT_EQ(log.ErrorCount(), 0u);
}
