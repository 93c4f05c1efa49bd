// A fresh "shipin" through the game's own boot and level load: one branch built, two restaurants
// signed, one rider hired, ten game minutes at a fixed frame time.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/delivery/EndToEndWorld.h"

TEST(EndToEndTown, TenMinutesOfAFreshTownTurnOrdersIntoTips) {
  EndToEndWorld world("e2e_town", 1.0f / 30.0f);
  engine::LogCapture log;
  ASSERT_TRUE(world.Boot());
  ASSERT_EQ(world.BuildBranches(1), 1);
  ASSERT_EQ(world.SignRestaurants(2), 2);
  ASSERT_EQ(world.HireRiders(1), 1);

  Company* company = Company::Instance();
  const Money goldBefore = company->Gold();
  const std::int64_t ordersBefore = company->OrderCount();
  world.Simulate(600.0f);

  EXPECT_GT(company->OrderCount(), ordersBefore) << "orders were delivered";
  EXPECT_GT(company->Gold(), goldBefore) << "tips became gold: " << goldBefore.ToString() << " -> "
                                        << company->Gold().ToString();
  // Parcels fly for a second or two and are removed when they land; nothing piles up.
  int flying = 0;
  world.engine.ForEachNode([&](engine::Node* n) { flying += n->Name() == "DeliveryPackFly(Clone)"; });
  EXPECT_LE(flying, 3) << "flying parcels left in the town";
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "error line: " << line.text;
}
