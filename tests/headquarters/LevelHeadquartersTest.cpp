#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "foundation/BootWorld.h"
#include "headquarters/CompanyInside.h"

// The shipped scenes and tables of "shipin" through a real level load.
TEST(LevelHeadquarters, FreshLevelHasItsNewGameRoomsAndMoney) {
  BootWorld world("hq");
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.5f);
  CompanyInside* inside = CompanyInside::Instance();
  ASSERT_TRUE(inside);
  ASSERT_EQ(inside->Rooms().size(), 9u);
  for (int t = 0; t < 9; ++t) {
    RoomBase* room = inside->GetRoom(static_cast<RoomBase::RoomType>(t));
    ASSERT_TRUE(room) << t;
    const bool built = t == 0 || t == 1 || t == 5;
    EXPECT_EQ(room->Enable(), built) << room->GetNode()->Name();
    EXPECT_EQ(room->Level(), built ? 1 : 0) << room->GetNode()->Name();
  }
  ASSERT_TRUE(Company::Instance());
  EXPECT_EQ(Calculator::GoldToString(Company::Instance()->Gold()), "25.0K");
  EXPECT_EQ(inside->EnergyRooms().size(), 4u);
  // Sofa level 1 at 0.2, the other rest rooms at their level-0 rows of 0.
  EXPECT_FLOAT_EQ(Calculator::DeliveryHealthRecoveryRate(), 6.0f);
}
