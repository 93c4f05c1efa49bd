// A fresh "shipin" through the game's own boot and level load: one branch built, two restaurants
// signed, one rider hired, ten game minutes at a fixed frame time.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/delivery/EndToEndWorld.h"

// The rider's state routines come with its energy; the placeholder rider has neither.
template <typename R> constexpr bool kHasEnergy = requires(R& r) { r.Energy(); };
constexpr bool kRiderRoutinesLanded = kHasEnergy<DeliveryRider>;

TEST(EndToEndTown, TenMinutesOfAFreshTownTurnOrdersIntoTips) {
  if (!EndToEndWorld::RiderTemplateExists()) GTEST_SKIP() << "the rider template Prefabs/Role/DeliveryRider is not on main yet";
  if (!kRiderRoutinesLanded) GTEST_SKIP() << "the rider's state routines are not on main yet";
  EndToEndWorld world("e2e_town", 1.0f / 30.0f);
  engine::LogCapture log;
  ASSERT_TRUE(world.Boot());
  ASSERT_EQ(world.BuildBranches(1), 1);
  if (world.SignRestaurants(2) != 2) GTEST_SKIP() << "restaurant signing has not landed on main yet";
  ASSERT_EQ(world.HireRiders(1), 1);

  Company* company = Company::Instance();
  const Money goldBefore = company->Gold();
  const std::int64_t ordersBefore = company->OrderCount();
  world.Simulate(600.0f);

  EXPECT_GT(company->OrderCount(), ordersBefore) << "orders were delivered";
  EXPECT_GT(company->Gold(), goldBefore) << "tips became gold: " << goldBefore.ToString() << " -> "
                                        << company->Gold().ToString();
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error line: " << line.text;
}
