#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/Calculator.h"
#include "delivery/RiderTestWorld.h"

namespace {
class RiderCharge : public RiderWorld {
protected:
  void SetUp() override {
    RiderWorld::SetUp();
    a = MakeResident("A", {0, 0, -10});
    b = MakeResident("B", {10, 0, -10});
    engine::Node* shop = Make("商店1");
    shop->SetPosition({0, 0, -20});
    merchant = shop->AddComponent<Merchant>();
    Frame();
  }
  // A rider whose two-order trip ends with no energy next to the headquarters (no branch is built,
  // so the rider idles at home too). The orders are above a Normal rider's quality: no tip coins.
  DeliveryRider* Exhaust(DeliveryRider* rider) {
    EXPECT_EQ(Mgr().InvateDeliveryman(merchant), rider);
    Pack(rider, {Order("A", Quality::Advanced), Order("B", Quality::Advanced)});
    EXPECT_TRUE(RunUntil([&] { return rider->Orders().empty() && rider->state == DeliveryRider::States::ToHome; }));
    return rider;
  }
  void SetRestLevels(int sofa, int arcade, int sauna, int spa) {
    using T = RoomBase::RoomType;
    inside->GetRoom(T::Sofa)->SetLevel(sofa);
    inside->GetRoom(T::Arcade)->SetLevel(arcade);
    inside->GetRoom(T::Sauna)->SetLevel(sauna);
    inside->GetRoom(T::Spa)->SetLevel(spa);
  }
  static bool AtHome(DeliveryRider* r) { return r->GetNode()->LocalScale() == engine::Vector3::Zero(); }

  Resident* a = nullptr;
  Resident* b = nullptr;
  Merchant* merchant = nullptr;
};
}  // namespace

// The rest rooms' rate (rows give 0.1 per room level) and the charge it gives every second.
TEST_F(RiderCharge, RestRoomsSetTheRefillAndTheRiderTakesItsWholePartEachSecond) {
  struct Case {
    int sofa, arcade, sauna, spa;
    float rate;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 5.5f},   // a new game: the sofa room is built at level 1 and counts
      {0, 0, 0, 0, 5.0f},   // every rest room on a row of 0
      {2, 0, 0, 0, 6.0f},   // sofa row at 0.2
      {3, 3, 3, 3, 11.0f},  // all four at 0.3
  };
  EXPECT_EQ(inside->GetRoom(RoomBase::RoomType::Sofa)->Level(), 1) << "the sofa room builds itself";
  for (const Case& c : cases) {
    SetRestLevels(c.sofa, c.arcade, c.sauna, c.spa);
    EXPECT_FLOAT_EQ(Calculator::DeliveryHealthRecoveryRate(), c.rate) << c.sofa << c.arcade << c.sauna << c.spa;
  }

  SetRestLevels(2, 0, 0, 0);  // 6 per second
  DeliveryRider* rider = MakeRider("骑手A");
  Step();
  Exhaust(rider);
  ASSERT_TRUE(RunUntil([&] { return AtHome(rider); }));
  EXPECT_EQ(rider->Energy(), 0);
  std::vector<int> seen{rider->Energy()};
  ASSERT_TRUE(RunUntil([&] {
    if (rider->Energy() != seen.back()) seen.push_back(rider->Energy());
    return rider->Energy() > 95;
  }));
  std::vector<int> expected;
  for (int e = 0; e <= 96; e += 6) expected.push_back(e);
  EXPECT_EQ(seen, expected) << "stops at the first value above 95";
  RunFor(3.0f);
  EXPECT_EQ(rider->Energy(), 96);
  EXPECT_TRUE(AtHome(rider)) << "stays hidden until a restaurant calls";
  EXPECT_EQ(Mgr().InvateDeliveryman(merchant), rider);
  EXPECT_EQ(Mgr().InvateDeliveryman(merchant), nullptr);
}

TEST_F(RiderCharge, ARiderThatCameHomeWithEnergyLeftIsNotListedAgainAfterCharging) {
  DeliveryRider* rider = MakeRider("骑手A");
  Step();
  ASSERT_EQ(Mgr().InvateDeliveryman(merchant), rider);
  Pack(rider, {Order("A", Quality::Advanced)});  // 50 left; no branch to rest at, so home
  ASSERT_TRUE(RunUntil([&] { return rider->Orders().empty() && rider->state != DeliveryRider::States::ToDelivery; }));
  ASSERT_TRUE(RunUntil([&] { return AtHome(rider); }));
  RunFor(2.0f);
  ASSERT_LT(rider->Energy(), 95) << "still charging";
  ASSERT_EQ(Mgr().InvateDeliveryman(merchant), rider) << "idle since its trip ended";
  ASSERT_TRUE(RunUntil([&] { return rider->Energy() > 95; }));
  RunFor(1.0f);
  EXPECT_EQ(Mgr().InvateDeliveryman(merchant), nullptr);
}

TEST_F(RiderCharge, OnlyTheFirstExhaustionSendsAStaffFigure) {
  CompanyRoomSeat* seat = AddSofaSeat();
  DeliveryRider* rider = MakeRider("骑手A");
  Step();
  int reservations = 0;
  bool was = seat->Available;
  auto watch = [&] {
    if (was && !seat->Available) ++reservations;
    was = seat->Available;
  };
  for (int trip = 0; trip < 2; ++trip) {
    Exhaust(rider);
    ASSERT_TRUE(RunUntil([&] {
      watch();
      return AtHome(rider);
    }));
    watch();
    EXPECT_TRUE(rider->ExsistInCompany);
    ASSERT_TRUE(RunUntil([&] {
      watch();
      return rider->Energy() > 95;
    }));
    RunFor(4.0f);
    watch();
  }
  EXPECT_EQ(reservations, 1);
}

// A call can land in the frame the home routine lets the rider out, with the restaurant routine's
// poll in that same frame: riders made one frame apart cover every poll phase.
TEST_F(RiderCharge, ARiderCalledAtHomeReachesTheRestaurantWhateverItsPollPhase) {
  const int phases = static_cast<int>(std::ceil(DeliveryRider::kIdlePoll / kFrame)) + 1;
  Sheets sheets = ridertest::RiderTownSheets();
  for (int i = 0; i < phases; ++i) sheets["DeliveryManCardPool"] += "骑手" + std::to_string(i) + ",Normal,x,male\n";
  Bind(sheets);
  std::vector<DeliveryRider*> riders;
  for (int i = 0; i < phases; ++i) {
    riders.push_back(MakeRider("骑手" + std::to_string(i)));
    Step();
  }
  ASSERT_TRUE(RunUntil([&] { return std::ranges::all_of(riders, AtHome); })) << "no branch: every rider goes home";
  RunFor(1.0f);
  for (DeliveryRider* r : riders) ASSERT_EQ(Mgr().InvateDeliveryman(merchant), r);
  const engine::Vector3 door = merchant->ArrivePosWorld();
  auto there = [&](DeliveryRider* r) { return engine::Vector3::Distance(r->GetNode()->Position(), door) < 3.0f; };
  EXPECT_TRUE(RunUntil([&] { return std::ranges::all_of(riders, there); }, 60));
  for (DeliveryRider* r : riders) EXPECT_TRUE(there(r)) << r->Name() << " stuck in state " << static_cast<int>(r->state);
}
