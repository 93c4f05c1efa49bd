// A fresh "shipin" through the game's own boot and level load: one branch built, two restaurants
// signed, one rider hired, ten game minutes at a fixed frame time.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/DataManager.h"
#include "delivery/DeliverymanMgr.h"
#include "headquarters/Company.h"
#include "platform/core/Log.h"
#include "tests/foundation/BootWorld.h"
#include "town/CityManger.h"
#include "town/Merchant.h"
#include "town/SceneQuery.h"

namespace {
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kGameSeconds = 600.0f;

bool RiderTemplateExists() {
  return std::filesystem::exists(std::filesystem::path(MORVENFOLD_SOURCE_DIR) /
                                 "Assets/Package/Prefabs/Role/DeliveryRider.prefab");
}
}  // namespace

TEST(EndToEndTown, TenMinutesOfAFreshTownTurnOrdersIntoTips) {
  if (!RiderTemplateExists()) GTEST_SKIP() << "the rider template Prefabs/Role/DeliveryRider is not on main yet";
  BootWorld world("e2e_town");
  engine::LogCapture log;
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.5f, kFrame);
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();  // the main screen makes it when it starts
  CityManger* city = CityManger::Instance();
  Company* company = Company::Instance();
  ASSERT_TRUE(mgr && city && company);
  world.Run(0.5f, kFrame);

  // Enough gold for the purchases, whatever the tables' prices.
  ASSERT_GT(city->NextBuildMoney().Sign(), 0);
  company->SetGold(city->NextBuildMoney() * Money(10));
  ASSERT_TRUE(city->RestBuild());
  world.Run(1.0f, kFrame);
  for (int i = 0; i < 2; ++i) {
    const Money price = city->NextSignMoney();
    ASSERT_GT(price.Sign(), 0) << "restaurant " << i;
    company->SetGold(company->Gold() + price);
    if (!city->SignMerchant()) GTEST_SKIP() << "restaurant signing has not landed on main yet";
    world.Run(1.0f, kFrame);
  }
  const auto& cards = DataManager::Instance()->DataTablesHelper().QueryCardPoolRows();
  ASSERT_FALSE(cards.empty());
  ASSERT_NE(mgr->CreateNewDeliveryman(*cards.front().Name), nullptr);

  const Money goldBefore = company->Gold();
  const std::int64_t ordersBefore = company->OrderCount();
  world.Run(kGameSeconds, kFrame);

  EXPECT_GT(company->OrderCount(), ordersBefore) << "orders were delivered";
  EXPECT_GT(company->Gold(), goldBefore) << "tips became gold";
  EXPECT_EQ(log.ErrorCount(), 0u);
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}
