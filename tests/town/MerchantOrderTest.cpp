// The restaurant order loop: generation gates, cooking time, the invite queue, the capacity rule and
// the hand-over to riders. Fixed frame time; the world seeds the random source.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/town/MerchantTestWorld.h"
#include "town/ObjectSwitcher.h"

namespace {

class MerchantOrders : public MerchantWorld {
protected:
  MerchantData& Record(const std::string& name) { return *Town().GetMerchantData(name); }
  // A signed, working restaurant in a built area with two valid residents.
  Merchant* OneWorking(const std::string& name = "面馆A") {
    // The area comes first, then the restaurant and its residents; the frame at the end lets the
    // restaurant start before the test touches it.
    MakeArea();
    Merchant* m = AddRestaurants({name}, {name})[0];
    AddResidents(2);
    Frame();
    return m;
  }
};

}  // namespace

TEST_F(MerchantOrders, GenerationIsGatedByTheCeilingAndTheManagementLevel) {
  struct Case {
    int management;
    int shopLevel;  // its row: ceiling 3 at level 1, 4 at level 2; level 4 has no row
    int ceilingOverride;  // -1 keeps the table's ceiling
    int expected;
  };
  // Twelve seconds at one order per second would give about twelve orders. No rider is added to
  // take any away, so a result of 3 or 4 shows that the ceiling stopped generation.
  const Case cases[] = {
      {0, 1, -1, 0},  // no management room level: no orders
      {1, 1, -1, 3},  // one per second up to the ceiling of 3
      {1, 2, -1, 4},
      {1, 1, 0, 0},   // ceiling 0
      {1, 4, -1, 0},  // no upgrade row for the shop level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "management " << c.management << " shop " << c.shopLevel);
    Reset();
    // The level goes into the area's record before OneWorking creates the restaurant, so it is in
    // place when the restaurant starts.
    Town().GetRestData("区域1")->SetMerchantsLevel(c.shopLevel);
    Merchant* m = OneWorking();
    // Changes the row only where a case asks for it. The case with shop level 4, which has no row,
    // keeps -1 and so never touches levelCfg.
    if (c.ceilingOverride >= 0) m->levelCfg->OrderCeiling = c.ceilingOverride;
    SetManagement(c.management);
    Run(12.0f);
    EXPECT_EQ(Record("面馆A").OrderNum(), c.expected);
    for (const auto& o : Record("面馆A").Order()) {
      EXPECT_TRUE(o->ResidentialBuilding() == "楼1" || o->ResidentialBuilding() == "楼2");
      EXPECT_EQ(o->FoodName().substr(0, 1), "n") << "a Normal food of the restaurant";
    }
  }
}

// No residents are added, so both ways of making an order must refuse: the generator during six
// seconds and the direct call.
TEST_F(MerchantOrders, NoOrderIsMadeWithoutAValidResident) {
  MakeArea();
  Merchant* m = AddRestaurants({"面馆A"}, {"面馆A"})[0];
  Frame();
  SetManagement(1);
  Run(6.0f);
  m->AddOrder(::Quality::Rare, 1);
  EXPECT_EQ(Record("面馆A").OrderNum(), 0);
}

// An order cooks for FoodTime seconds of game time, whatever the frame rate.
TEST_F(MerchantOrders, CookingTakesFoodTimeSecondsAtAnyFrameRate) {
  const float dts[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 20.0f, 0.07f, 0.25f};
  for (float dt : dts) {
    SCOPED_TRACE(dt);
    Reset();
    Merchant* m = OneWorking();  // FoodTime 2
    m->AddOrder(::Quality::Normal, 0);
    m->AddOrder(::Quality::Normal, 0);
    auto first = Record("面馆A").Order()[0];
    auto second = Record("面馆A").Order()[1];
    // The clock is read after both orders are queued and no frame has run since, so the difference
    // is the cooking time alone. The 30 second bound in the loop keeps a stalled order from
    // hanging the test.
    const float start = E().GameTime();
    while (!first->Complete() && E().GameTime() - start < 30) E().Step(dt);
    // Completion is only seen at a frame's end, so the tolerance grows with the frame: at 0.25 s
    // anything from 1.65 to 2.35 s passes.
    EXPECT_NEAR(E().GameTime() - start, 2.0f, 0.1f + dt);
    EXPECT_EQ(second->ProduceProgress(), 0.0f) << "one order cooks at a time";
    EXPECT_EQ(m->cookingorder, first);
    // The finished order is still the cooking one when it completes; the second is picked up in
    // the time that follows.
    E().Step(dt);
    Run(0.2f, dt);
    EXPECT_GT(second->ProduceProgress(), 0.0f);
  }
}

TEST_F(MerchantOrders, TheHeadBlocksWithoutAnIdleRiderAndRotatesOtherwise) {
  MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"}, {"面馆A", "面馆B"});
  AddResidents(2);
  Frame();
  ASSERT_EQ(Queue(), (std::vector<Merchant*>{ms[0], ms[1]}));
  ms[0]->AddOrder(::Quality::Normal, 0.5f);  // started: needs a rider
  // Ten frames would be plenty for several rotations, so an unchanged queue means that the head
  // really blocks. 面馆B has no orders but may not pass it.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Queue(), (std::vector<Merchant*>{ms[0], ms[1]})) << "the head waits for a rider; nobody rotates";
  TestRider* rider = AddRider("骑手1", 2);
  Frame();
  EXPECT_EQ(rider->tasks, 1);
  EXPECT_EQ(rider->merchant.Get(), ms[0]);
  EXPECT_EQ(ms[0]->callingmans.count("骑手1"), 1u);
  EXPECT_EQ(Queue(), (std::vector<Merchant*>{ms[1], ms[0]})) << "rotated at the end of the frame";
  Frame();
  EXPECT_EQ(Queue(), (std::vector<Merchant*>{ms[0], ms[1]})) << "面馆B needs nobody and rotates at once";
  Frame();
  EXPECT_EQ(rider->tasks, 1) << "the called rider's bag covers the started order";
}

TEST_F(MerchantOrders, ACalledRiderCountsWithItsBagAgainstTheStartedOrders) {
  struct Case {
    int bag;
    int expectedCalls;  // of a second, idle rider
  };
  // Three orders are started: one finished and two at 0.3. A bag of 2 leaves one uncovered, so the
  // idle rider is called once; a bag of 3 covers them all.
  const Case cases[] = {{2, 1}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bag);
    Reset();
    Merchant* m = OneWorking();
    m->AddOrder(::Quality::Normal, 1);
    m->AddOrder(::Quality::Normal, 0.3f);
    m->AddOrder(::Quality::Normal, 0.3f);
    m->AddOrder(::Quality::Normal, 0);  // not started: does not count
    // This rider is not idle and is put into the call list by hand, so it counts as called but
    // cannot be called again.
    TestRider* onTheWay = AddRider("骑手1", c.bag, false);
    m->callingmans["骑手1"] = onTheWay;
    TestRider* idle = AddRider("骑手2", 3);
    // After the second call the bags hold 2 + 3 = 5 against three orders, so the extra frames must
    // not lead to another call.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(idle->tasks, c.expectedCalls);
    EXPECT_EQ(m->callingmans.size(), 1u + c.expectedCalls);
  }
}

TEST_F(MerchantOrders, ARiderFiredOnItsWayLeavesTheCallListAndAnotherIsCalled) {
  Merchant* m = OneWorking();
  m->AddOrder(::Quality::Normal, 0.5f);
  TestRider* first = AddRider("骑手1", 2);
  Frame();
  ASSERT_EQ(m->callingmans.count("骑手1"), 1u);
  TestRider* second = AddRider("骑手2", 2);
  // The first rider's bag of 2 covers the one started order, so the second rider stays idle until
  // the first is dismissed.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(second->tasks, 0);
  // The entry is checked right after the event with no frame between, so the restaurant has to
  // remove it inside the handler.
  DeliverymanMgr::Instance()->EvtDisMissComplete.Raise(first);
  EXPECT_EQ(m->callingmans.count("骑手1"), 0u);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(second->tasks, 1) << "the fired rider's bag no longer counts";
  // The fired rider still arriving gets nothing.
  engine::LogCapture log;
  // A finished order is waiting, so the rider goes away empty because it is no longer on the call
  // list, not for lack of food.
  m->AddOrder(::Quality::Normal, 1);
  first->StartCoroutine(m->DeliverymanArrive("骑手1"));
  Frame();
  Frame();
  EXPECT_TRUE(log.Contains("骑手1 外卖员不存在, 可能被解雇了"));
  EXPECT_TRUE(first->data->Orders().empty());
  EXPECT_EQ(first->ends, 0);
}

TEST_F(MerchantOrders, HandOverGivesTheOldestFinishedOrdersUpToTheBag) {
  Merchant* m = OneWorking();
  // At 0.2 of 30 seconds the order needs 24 more, far longer than the six seconds run below.
  m->levelCfg->FoodTime = 30;             // slow enough to stay unfinished through the hand-over
  m->AddOrder(::Quality::Normal, 0.2f);  // cooking: stays
  for (int i = 0; i < 5; ++i) m->AddOrder(::Quality::Normal, 1);
  // Copies the finished orders before the hand-over removes some from the record, skipping the
  // cooking one at the front. The order of this list is what the rider's bag is compared with.
  OrderList finished(Record("面馆A").Order().begin() + 1, Record("面馆A").Order().end());
  TestRider* rider = AddRider("骑手1", 2, false);
  m->callingmans["骑手1"] = rider;
  auto handOver = rider->StartCoroutine(m->DeliverymanArrive("骑手1"));
  // Two orders take at most 2 x 2.67 = 5.33 s, so six seconds are enough.
  Run(6.0f);  // the rider's take: 1 s standing and 1.6666666 s of animation per order
  EXPECT_TRUE(handOver.IsDone());
  ASSERT_EQ(rider->data->Orders().size(), 2u);
  EXPECT_EQ(rider->data->Orders()[0], finished[0]);
  EXPECT_EQ(rider->data->Orders()[1], finished[1]);
  EXPECT_EQ(rider->ends, 1);
  EXPECT_EQ(m->callingmans.count("骑手1"), 0u);
  // Five finished orders less the two taken leave 3, and the one still cooking makes 4 in the
  // record.
  EXPECT_EQ(Record("面馆A").CompleteOrderNum(), 3) << "the rest wait for the next rider";
  EXPECT_EQ(Record("面馆A").OrderNum(), 4);
}

TEST_F(MerchantOrders, ARiderArrivingEarlyWaitsForAFinishedOrder) {
  Merchant* m = OneWorking();
  // With a FoodTime of 2 s, the missing 0.05 is 0.1 s of cooking. That is more than the single
  // frame below, and with the take it comes to about 2.77 s, within the four seconds run later.
  m->AddOrder(::Quality::Normal, 0.95f);
  TestRider* rider = AddRider("骑手1", 3, false);
  m->callingmans["骑手1"] = rider;
  auto handOver = rider->StartCoroutine(m->DeliverymanArrive("骑手1"));
  Frame();
  EXPECT_FALSE(handOver.IsDone());
  EXPECT_TRUE(rider->data->Orders().empty());
  Run(4.0f);  // cooking, then the rider's take of 2.67 s
  EXPECT_TRUE(handOver.IsDone());
  EXPECT_EQ(rider->data->Orders().size(), 1u);
}

TEST_F(MerchantOrders, StopWorkLeavesTheQueueAndStopsTheRoutines) {
  Merchant* m = OneWorking();
  SetManagement(1);
  m->StopWork();
  EXPECT_TRUE(Queue().empty());
  // An order can still be added by hand after StopWork. It is the one counted below, and its
  // untouched progress shows that nothing cooks.
  m->AddOrder(::Quality::Normal, 0);
  Run(5.0f);
  EXPECT_EQ(Record("面馆A").OrderNum(), 1) << "no generation";
  EXPECT_EQ(Record("面馆A").Order()[0]->ProduceProgress(), 0.0f) << "no cooking";
  m->StartWork();
  // StartWork puts the restaurant back in the queue at once, with no frame needed.
  EXPECT_EQ(Queue(), std::vector<Merchant*>{m});
}

TEST_F(MerchantOrders, OrderHelpersCountAndTakeFinishedOrders) {
  Merchant* m = OneWorking();
  // Work is stopped first so that the progress values stay as given.
  m->StopWork();
  m->AddOrder(::Quality::Normal, 0);
  m->AddOrder(::Quality::Normal, 1);
  m->AddOrder(::Quality::Normal, 0.5f);
  m->AddOrder(::Quality::Normal, 1);
  EXPECT_EQ(m->GetProduceOrderCount(), 1);
  EXPECT_EQ(m->GetCompleteOrderNum(), 2);
  // This call takes the finished orders out of the record, so it has to come after the counts:
  // four orders less two leave 2.
  EXPECT_EQ(m->GetAllCompleteOrder().size(), 2u);
  EXPECT_EQ(Record("面馆A").OrderNum(), 2);
  m->ClearOrder();
  EXPECT_EQ(Record("面馆A").OrderNum(), 0);
}

TEST_F(MerchantOrders, CookingShownAtStartIsTheOldestUnfinishedOrElseTheNewest) {
  // In the first list the order at 0.4 is the oldest unfinished one and wins over the one at 0. In
  // the second everything is finished, so the last order is shown.
  for (const auto& orders : {std::vector<float>{1, 0.4f, 0}, std::vector<float>{1, 1}}) {
    Reset();
    AddResidents(1);
    for (float p : orders) {
      // Orders are built by hand and stored before the restaurant exists, so that it meets them
      // when it starts. They name 楼1, the resident added above.
      auto o = std::make_shared<OrderData>();
      o->SetResidentialBuilding("楼1");
      o->SetProduceProgress(p);
      Record("面馆A").AddOrder(o);
    }
    const auto expected = orders.back() == 1 ? Record("面馆A").Order().back() : Record("面馆A").Order()[1];
    MakeArea();
    Merchant* m = AddRestaurants({"面馆A"}, {"面馆A"})[0];
    Frame();
    EXPECT_EQ(m->cookingorder, expected);
  }
}

TEST_F(MerchantOrders, ParcelShowsTheQualityBoxJumpsAndGoes) {
  Merchant* m = OneWorking();
  engine::Node* target = Make("目标");
  target->SetPosition({10, 0, 0});
  // No frame runs before the parcel is looked up, so the coroutine has to create it and set its
  // look before its first wait.
  m->StartCoroutine(m->PassDeliver(target, 0.5f, ::Quality::Rare));
  auto looks = E().FindObjectsOfType<ObjectSwitcher>();
  ASSERT_EQ(looks.size(), 1u);
  // The switcher sits on the box, two levels below the parcel's root: parcel, Pack, Box.
  engine::Node* parcel = looks[0]->GetNode()->Parent()->Parent();
  ASSERT_EQ(parcel->Name(), "DeliveryPack(Clone)");
  EXPECT_TRUE(parcel->Find("Pack/Box/Rare")->ActiveSelf());
  EXPECT_FALSE(parcel->Find("Pack/Box/Normal")->ActiveSelf());
  EXPECT_FLOAT_EQ(parcel->LocalScale().x, 5.0f);
  EXPECT_FLOAT_EQ(parcel->Find("Pack")->LocalScale().x, 5.0f);
  // The reference is taken while the parcel is alive and turns false once it is destroyed; the raw
  // pointer must not be used after the run below.
  engine::Ref<engine::Node> ref(parcel);
  Run(1.0f);
  EXPECT_FALSE(ref);
}

TEST_F(MerchantOrders, ParcelSwitcherShowsOneLookAndANegativeDefaultChangesNothing) {
  struct Case {
    int defaultIndex;
    int index;
    std::vector<bool> shown;  // of five looks, all shown before
    int recorded;             // -1: none
  };
  // An index of 7 is past the five looks: all are hidden and no index is recorded. A default of -1
  // switches the component off, so even the valid index 2 leaves every look shown.
  const Case cases[] = {{0, 2, {false, false, true, false, false}, 2},
                        {0, 7, {false, false, false, false, false}, -1},
                        {-1, 2, {true, true, true, true, true}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.defaultIndex << " " << c.index);
    engine::Node* box = Make("box");
    auto* looks = box->AddComponent<ObjectSwitcher>();
    for (int i = 0; i < 5; ++i) looks->ObjectTransforms.emplace_back(Make("look", box));
    looks->DefaultIndex = c.defaultIndex;
    looks->SetActiveIndex(c.index);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box->GetChild(i)->ActiveSelf(), c.shown[i]) << i;
    EXPECT_EQ(looks->GetActiveIndex(), c.recorded);
  }
}
