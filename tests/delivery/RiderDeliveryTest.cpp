/*
 * Runs riders through a simulated town and checks what a trip costs, which orders are delivered
 * and in what sequence, and where the rider goes afterwards. The fixture builds a branch, two
 * residents and a restaurant; Deliver brings a new rider to the point where its bag is packed, and
 * tests then run time until TripOver or Hidden holds. Packing sets the trip's cost, 50 energy an
 * order in these tests, and the energy left decides between the branch and home. Other tests cover
 * saved orders, a failing routine, an unbuilt branch, a call on the way and dismissal.
 */
#include <gtest/gtest.h>

#include "delivery/RiderTestWorld.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "delivery/RiderHeadUI.h"
#include "town/Reward.h"

namespace {

class RiderDelivery : public RiderWorld {
protected:
  // The branch, the two residents and the shop stand at least 30 units apart, so the 3-unit
  // tolerance used below is far too small to mix them up.
  void SetUp() override {
    RiderWorld::SetUp();
    branch = MakeBranch("区域1", {30, 0, 0});
    a = MakeResident("A", {0, 0, 30});
    b = MakeResident("B", {-30, 0, 30});
    engine::Node* shop = Make("商店1");
    shop->SetPosition({30, 0, 30});
    merchant = shop->AddComponent<Merchant>();
    Frame();
  }
  // A fresh rider, resting at the branch, taken from the idle list by the restaurant and given its
  // orders (the walk to the restaurant is left out).
  DeliveryRider* Deliver(const std::vector<std::shared_ptr<OrderData>>& orders, const std::string& name = "骑手A") {
    DeliveryRider* rider = MakeRider(name);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return no value and this helper must
    // return the rider. A failure here is reported but the calling test goes on.
    EXPECT_TRUE(RunUntil([&] { return Hidden(rider); }));
    EXPECT_EQ(Mgr().InvateDeliveryman(merchant), rider);
    Pack(rider, orders);
    return rider;
  }
  // The comparison is exact: a rider counts as hidden once its scale is zero, not while it is
  // merely small.
  static bool Hidden(DeliveryRider* r) { return r->GetNode()->LocalScale() == engine::Vector3::Zero(); }
  // An empty bag alone is not enough, as the state could still be ToDelivery at that moment.
  // Waiting for both lets the tests read the energy and the next state once the choice has been
  // made.
  static bool TripOver(DeliveryRider* r) { return r->Orders().empty() && r->state != DeliveryRider::States::ToDelivery; }

  Rest* branch = nullptr;
  Resident* a = nullptr;
  Resident* b = nullptr;
  Merchant* merchant = nullptr;
};

struct EnergyCase {
  int orders;
  int energyAfter;
  DeliveryRider::States next;
};

class RiderEnergy : public RiderDelivery, public ::testing::WithParamInterface<EnergyCase> {};

}  // namespace

TEST_P(RiderEnergy, TripCostDecidesBetweenBranchAndHome) {
  const EnergyCase c = GetParam();
  std::vector<std::shared_ptr<OrderData>> orders;
  // Alternates the buildings, so three orders go to A, B and A.
  for (int i = 0; i < c.orders; ++i) orders.push_back(Order(i % 2 ? "B" : "A"));
  DeliveryRider* rider = Deliver(orders);
  // The cost itself is not capped: three orders give 150, although the rider has 100 energy to
  // spend.
  EXPECT_EQ(rider->m_energyReduceThisPacking, 50 * c.orders);
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  EXPECT_EQ(rider->Energy(), c.energyAfter);
  EXPECT_EQ(rider->state, c.next);
  if (c.next == DeliveryRider::States::ToRest) {
    // Idle at once, then hidden at the branch.
    ASSERT_TRUE(RunUntil([&] { return Hidden(rider); }));
    EXPECT_EQ(rider->Rest.Get(), branch);
    EXPECT_EQ(rider->GetNode()->Layer(), engine::Layers::NameToLayer("公司内部"));
    // The rider is idle again without charging: 50 energy is enough to be offered to the
    // restaurant from the branch.
    EXPECT_EQ(Mgr().InvateDeliveryman(merchant), rider);
    // Called while hidden: shown again at once, facing the town.
    RunFor(0.1f);
    EXPECT_EQ(rider->GetNode()->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(rider->GetNode()->Layer(), engine::Layers::NameToLayer("Default"));
    EXPECT_NEAR(rider->GetNode()->EulerAngles().y, 60.0f, 1e-3f);
  } else {
    EXPECT_EQ(Mgr().InvateDeliveryman(merchant), nullptr) << "an exhausted rider is idle only after charging";
    ASSERT_TRUE(RunUntil([&] { return rider->Energy() > 95; }));
    // The wait ends as soon as the energy passes 95; one more step gives the rider time to get
    // back on the idle list before the restaurant asks.
    Step();
    EXPECT_EQ(Mgr().InvateDeliveryman(merchant), rider);
  }
}

// From 100 energy, one order leaves 50 and the branch is chosen; two leave exactly 0 and the rider
// goes home. Three would make -50, so that row checks that the energy stops at 0.
INSTANTIATE_TEST_SUITE_P(Orders, RiderEnergy,
                         ::testing::Values(EnergyCase{1, 50, DeliveryRider::States::ToRest},
                                           EnergyCase{2, 0, DeliveryRider::States::ToHome},
                                           EnergyCase{3, 0, DeliveryRider::States::ToHome}));

// Energy carries over between trips: 100 - 50 = 50, then 50 - 50 = 0. Any energy gained by resting
// at the branch in between would show as more than 0 at the end.
TEST_F(RiderDelivery, SecondSingleOrderTripSendsTheRiderHome) {
  DeliveryRider* rider = Deliver({Order("A")});
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  ASSERT_TRUE(RunUntil([&] { return Hidden(rider); }));
  ASSERT_EQ(Mgr().InvateDeliveryman(merchant), rider);
  Pack(rider, {Order("B")});
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  EXPECT_EQ(rider->Energy(), 0);
  EXPECT_EQ(rider->state, DeliveryRider::States::ToHome);
}

TEST_F(RiderDelivery, BagIsSortedByBuildingNameAndDeliveredInThatOrder) {
  DeliveryRider* rider = Deliver({Order("B"), Order("A")});
  ASSERT_EQ(rider->Orders().size(), 2u);
  EXPECT_EQ(rider->Orders()[0]->ResidentialBuilding(), "A");
  EXPECT_EQ(rider->Orders()[1]->ResidentialBuilding(), "B");
  // Stops at the first delivery, while the rider is still beside the building it has just served;
  // the distances below depend on that.
  ASSERT_TRUE(RunUntil([&] { return rider->Orders().size() == 1; }));
  EXPECT_LT(engine::Vector3::Distance(rider->GetNode()->Position(), a->ArrivePosWorld()), 3.0f);
  const SavedVector3& saved = rider->data->Pos();
  EXPECT_LT(engine::Vector3::Distance({saved.x, saved.y, saved.z}, a->ArrivePosWorld()), 3.0f) << "arrival is saved";
  EXPECT_EQ(rider->Orders()[0]->ResidentialBuilding(), "B");
}

TEST_F(RiderDelivery, EachDeliveredOrderCountsOnceAndAMissingBuildingsOrderIsDropped) {
  std::vector<int> added;
  // Subscribed before the trip starts, so no delivery is missed. The list keeps the amount of
  // every call and so tells three calls of 1 from a single call of 3.
  company->EvtOrderCountAdded.Subscribe([&](Company*, int n) { added.push_back(n); });
  const std::int64_t before = company->OrderCount();
  // No building is made for the second order. It must neither count nor hold up the trip, which
  // leaves B, A and B: three of the four.
  DeliveryRider* rider = Deliver({Order("B"), Order("幽灵楼"), Order("A"), Order("B")}, "骑手E");
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  EXPECT_EQ(company->OrderCount(), before + 3);
  EXPECT_EQ(added, (std::vector<int>{1, 1, 1}));
}

TEST_F(RiderDelivery, SavedOrdersResumeAfterALoadWithoutTripCost) {
  // The orders come with the rider's record instead of through Pack, so no trip cost is set: the
  // energy stays at 100 to the end and the rider goes to the branch.
  DeliveryRider* rider = MakeRider("骑手B", Quality::Advanced, 1, {0, 0, 0}, {Order("A"), Order("B")});
  EXPECT_EQ(rider->state, DeliveryRider::States::ToDelivery);
  EXPECT_EQ(rider->Energy(), 100);
  EXPECT_EQ(Mgr().InvateDeliveryman(merchant), nullptr) << "a rider with orders on board is not idle";
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  EXPECT_EQ(rider->Energy(), 100);
  EXPECT_EQ(rider->state, DeliveryRider::States::ToRest);
  // Asked as soon as the trip is over, without waiting for Hidden: a rider is idle from the moment
  // it sets off for the branch.
  EXPECT_EQ(Mgr().InvateDeliveryman(merchant), rider);
}

TEST_F(RiderDelivery, AFailingRoutineLogsOnceAndTheOthersGoOn) {
  DeliveryRider* rider = MakeRider("骑手A");
  ASSERT_TRUE(RunUntil([&] { return Hidden(rider); }));
  engine::LogCapture log;
  rider->RecvTask(nullptr);  // the restaurant routine cannot walk to a restaurant that is not there
  RunFor(1.0f);
  EXPECT_EQ(log.Count("骑手A Catched!"), 1u);
  // Pack fills the bag directly, so this trip does not need the restaurant routine that has just
  // failed.
  Pack(rider, {Order("A")});
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  ASSERT_TRUE(RunUntil([&] { return Hidden(rider); })) << "rest goes on";
  // The capture still holds the first message, so a total of one below means that this second call
  // logged nothing.
  rider->RecvTask(nullptr);
  RunFor(1.0f);
  EXPECT_EQ(log.Count("Catched!"), 1u) << "the failed routine stays ended";
}

TEST_F(RiderDelivery, WithoutABuiltBranchARiderGoesHome) {
  // The branch's node is still there; level 0 is what makes it count as unbuilt. It is set before
  // the rider is made, so the rider's first choice already finds no branch.
  Town().GetRestData("区域1")->SetLevel(0);
  DeliveryRider* rider = MakeRider("骑手A");
  RunFor(1.0f);
  EXPECT_EQ(rider->state, DeliveryRider::States::ToHome);
  ASSERT_TRUE(RunUntil([&] { return Hidden(rider); }));
  EXPECT_LT(engine::Vector3::Distance(rider->GetNode()->Position(), company->GetCompanyPos()), 2.0f);
}

TEST_F(RiderDelivery, ARiderCalledOnItsWayToABranchHeadsForTheRestaurant) {
  DeliveryRider* rider = MakeRider("骑手A");
  // Short enough that the rider is still walking; the assertion after it guards the premise of the
  // test.
  RunFor(0.2f);
  ASSERT_FALSE(Hidden(rider));
  ASSERT_EQ(Mgr().InvateDeliveryman(merchant), rider);
  // The restaurant routine polls for a call, so the new destination is not expected at once.
  RunFor(0.55f);
  EXPECT_LT(engine::Vector3::Distance(rider->agent->Destination(), merchant->ArrivePosWorld()), 0.01f);
  const engine::Vector3 shop = merchant->ArrivePosWorld();
  ASSERT_TRUE(RunUntil([&] {
    const SavedVector3& p = rider->data->Pos();
    return engine::Vector3::Distance({p.x, p.y, p.z}, shop) < 2.0f;
  }, 10)) << "the arrival at the restaurant is saved";
  // The abandoned walk to the branch must not hide the rider later. It has no orders yet, so it
  // stays in ToMerchant.
  RunFor(0.1f);
  EXPECT_FALSE(Hidden(rider));
  EXPECT_EQ(rider->state, DeliveryRider::States::ToMerchant);
}

TEST_F(RiderDelivery, BuildingNamesCompareBySixteenBitCodeUnits) {
  // The sequence is read straight after packing, so none of these buildings has to be reached. By
  // UTF-8 bytes the last two names would change places, as 0xF0 is above 0xEF.
  DeliveryRider* rider = MakeRider("骑手E", Quality::Hero);
  // U+1F600 is a surrogate pair (0xD83D ...) and so sorts before U+FF21, unlike its UTF-8 bytes.
  Pack(rider, {Order("Ａ"), Order("😀"), Order("B"), Order("A")});
  std::vector<std::string> names;
  for (const auto& o : rider->Orders()) names.push_back(o->ResidentialBuilding());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "😀", "Ａ"}));
}

TEST_F(RiderDelivery, DismissalTakesTheRiderItsChildrenAndItsRecord) {
  DeliveryRider* rider = MakeRider("骑手A", Quality::Normal, 1, {0, 0, 0}, {Order("A")});
  Step();
  auto& records = Town().GetDeliverymans();
  // Dismissal is to remove the record from the town's list, so the test first makes sure that it
  // is in there.
  records.push_back(rider->data);
  // A Ref turns false once its node is destroyed, where a plain pointer would be left dangling.
  engine::Ref<engine::Node> node = rider->GetNode();
  engine::Ref<engine::Node> body = rider->Model.Get();
  rider->Dismissal();
  Step();
  EXPECT_FALSE(node);
  EXPECT_FALSE(body);
  // An emptied slot is accepted as removed too, which is why the predicate tests the pointer
  // before reading the name.
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r && r->PrefabName() == "骑手A"; }), 0);
}

TEST_F(RiderDelivery, TipCoinsOnlyWhereTheRiderIsGoodEnough) {
  DeliveryRider* rider = Deliver({Order("A", Quality::Rare), Order("B", Quality::Normal)}, "骑手B");
  // No time has run since packing, so the new quality is in place before the first arrival.
  rider->SetQuality(Quality::Advanced);
  ASSERT_TRUE(RunUntil([&] { return TripOver(rider); }));
  EXPECT_TRUE(a->Coins().empty()) << "a Rare order is above an Advanced rider";
  ASSERT_EQ(b->Coins().size(), 1u);
  ASSERT_TRUE(b->Coins().front());
  EXPECT_EQ(b->Coins().front()->gold, Money(50)) << "income 100 at a tip rate of 0.5";
}

TEST_F(RiderDelivery, AtTheRestaurantTheRiderTakesTheOldestFinishedOrdersUpToItsBag) {
  // The oldest two are B and A, and the bag then sorts them to A, B. The remaining B stays behind.
  for (const char* building : {"B", "A", "B"}) merchant->data->AddOrder(Order(building));
  DeliveryRider* rider = MakeRider("骑手B", Quality::Advanced);  // a bag of 2
  ASSERT_TRUE(RunUntil([&] { return Hidden(rider); }));
  ASSERT_EQ(Mgr().InvateDeliveryman(merchant), rider);
  // The test invites the rider itself, so it also enters it by hand among those the restaurant is
  // expecting.
  merchant->callingmans[rider->Name()] = rider;
  // The agent being switched off marks the arrival, from which the packing time is measured.
  ASSERT_TRUE(RunUntil([&] { return !rider->agent->Enabled(); }));
  const float arrived = engine.GameTime();
  ASSERT_TRUE(RunUntil([&] { return rider->state == DeliveryRider::States::ToDelivery; }));
  // 1 s standing and 1.6666666 s of take animation for each order.
  EXPECT_GE(engine.GameTime() - arrived, 2 * 2.6666f);
  // Two orders take about 5.33 s, so the limit is about 5.83 s; packing a third would take about 8
  // s and fail here.
  EXPECT_LT(engine.GameTime() - arrived, 2 * 2.6666f + 0.5f);
  ASSERT_EQ(rider->Orders().size(), 2u);
  EXPECT_EQ(rider->Orders()[0]->ResidentialBuilding(), "A");
  EXPECT_EQ(rider->Orders()[1]->ResidentialBuilding(), "B");
  ASSERT_EQ(merchant->data->OrderNum(), 1) << "the third waits for the next rider";
  EXPECT_EQ(rider->m_energyReduceThisPacking, 100);
  EXPECT_EQ(rider->hud->CountText(), "2");
}
