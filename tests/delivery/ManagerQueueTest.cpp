// The idle queue, hiring and firing of the rider manager, with their events.
#include <gtest/gtest.h>

#include "delivery/RiderButtonClicker.h"
#include "platform/core/Log.h"
#include "tests/delivery/ManagerWorld.h"

using RiderQueue = ManagerWorld;

TEST_F(RiderQueue, RestaurantsTakeTheRiderIdleLongestAndNeverOneTwice) {
  FakeRider* a = Hire("A");
  FakeRider* b = Hire("B");
  ASSERT_TRUE(a && b);
  engine::LogCapture log;
  // Both riders were hired before this frame, so their records are already in the save that the
  // manager spawns from. It has to skip them: one Init each and no complaint that they are already
  // owned.
  Frame();  // the manager's first frame finds the two records made already
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(Mgr()->AllDeliveryMenCount(), 2);
  EXPECT_FALSE(log.Contains("您已经拥有"));
  Mgr()->AddIdleDeliveryman(a);  // already idle: stays in its place, once
  EXPECT_EQ(Mgr()->IdleMen(), (std::vector<DeliveryRider*>{a, b}));

  // The address is never followed, because FakeRider only stores the pointer. It just has to
  // differ from null so that the next line can show it arrived.
  auto* merchant = reinterpret_cast<Merchant*>(0x10);  // only passed through
  EXPECT_EQ(Mgr()->InvateDeliveryman(merchant), a);
  EXPECT_EQ(a->tasks, std::vector<Merchant*>{merchant});
  // A null merchant still takes a rider off the queue and reaches its RecvTask, so each rider has
  // exactly one task below.
  EXPECT_EQ(Mgr()->InvateDeliveryman(nullptr), b);
  EXPECT_EQ(Mgr()->InvateDeliveryman(nullptr), nullptr) << "no idle rider left";
  EXPECT_TRUE(b->tasks.size() == 1 && a->tasks.size() == 1);

  // Put back in the opposite order of hiring. The next call gives b, so the queue follows the time
  // a rider became idle and not the roster.
  Mgr()->AddIdleDeliveryman(b);  // back from a trip
  Mgr()->AddIdleDeliveryman(a);
  EXPECT_EQ(Mgr()->InvateDeliveryman(nullptr), b);
}

TEST_F(RiderQueue, HiringRaisesHiredAtOnceAndInstantiatedAtTheFramesEnd) {
  std::vector<std::string> hired, made;
  Mgr()->EvtHiredComplete.Subscribe([&](DeliveryRider* r) { hired.push_back(r->Name()); });
  Mgr()->EvtInstantiateComplete.Subscribe([&](DeliveryRider* r) { made.push_back(r->Name()); });
  // Run before the hire, so that what follows shows the events of a hire alone and not of the
  // first spawn.
  Frame();  // the manager's own first frame: nothing saved, nothing spawned

  FakeRider* c = Hire("C");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(hired, std::vector<std::string>{"C"});
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(Mgr()->IdleMen(), std::vector<DeliveryRider*>{c}) << "a new rider waits for a restaurant at once";
  EXPECT_EQ(c->inits, 1);
  EXPECT_EQ(c->qualityAtInit, Quality::Rare) << "quality comes from the card before Init";
  EXPECT_EQ(c->GetNode()->Name(), "C");
  EXPECT_EQ(c->GetNode()->Parent(), nullptr) << "made at the scene root";
  // The place that ManagerWorld::SetUp gives the company's node.
  EXPECT_EQ(c->GetNode()->Position(), (engine::Vector3{10, 0, 5})) << "at the headquarters";
  EXPECT_EQ(SavedNames(), std::vector<std::string>{"C"});
  // The rider and the save share one record, so a change made through the rider is a change to the
  // save.
  EXPECT_EQ(c->data, Town().GetDeliverymans().front());
  EXPECT_FLOAT_EQ(c->data->Pos().x, 10.0f);
  EXPECT_EQ(c->data->Level(), 1);
  EXPECT_TRUE(Town().IsDirty());
  EXPECT_FALSE(Mgr()->CardPool->Contains("C"));

  Frame();
  EXPECT_EQ(made, std::vector<std::string>{"C"});
  // Another frame shows that the event was raised once and did not stay pending.
  Frame();
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(hired.size(), 1u);
}

TEST_F(RiderQueue, ARefusedHireChangesNothing) {
  ASSERT_NE(Hire("A"), nullptr);
  // Lets A's own end-of-frame event pass before the counters subscribe. Otherwise it would be
  // counted against the first refused hire.
  Frame();
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"A", "您已经拥有A了"},
      {"Nobody", "找不到外卖员Nobody"},  // no card row: no record may be left behind
  };
  int events = 0;
  Mgr()->EvtHiredComplete.Subscribe([&](DeliveryRider*) { ++events; });
  Mgr()->EvtInstantiateComplete.Subscribe([&](DeliveryRider*) { ++events; });
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(Mgr()->CreateNewDeliveryman(c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.line)) << c.name;
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"A"}) << c.name;
    EXPECT_EQ(Mgr()->AllDeliveryMenCount(), 1) << c.name;
    // The instantiated event would come only at the frame's end, so the count means nothing before
    // this step.
    Frame();
    EXPECT_EQ(events, 0) << c.name;
  }
}

TEST_F(RiderQueue, AFiredRiderIsGoneBeforeTheEventAndKeepsItsName) {
  FakeRider* a = Hire("A");
  FakeRider* b = Hire("B");
  ASSERT_TRUE(a && b);
  Frame();
  // A Ref turns false when its object is destroyed, which a raw pointer could not show.
  engine::Ref<DeliveryRider> aRef(a);
  std::vector<std::string> fired;
  bool goneAtRaise = false;
  Mgr()->EvtDisMissComplete.Subscribe([&](DeliveryRider* r) {
    fired.push_back(r->Name());
    // Read inside the handler, because the rule is about the moment of the event: the rider is
    // already gone, and its name can still be read.
    goneAtRaise = !aRef;
  });

  // Firing works in two steps. The roster, save, card pool and idle queue change within this call,
  // while the destruction and the event wait for the end of the frame.
  Mgr()->DismissalDeliveryman(a->data);
  EXPECT_TRUE(fired.empty()) << "raised at the end of the frame";
  EXPECT_EQ(Mgr()->GetDeliveryManByName("A"), nullptr);
  EXPECT_EQ(SavedNames(), std::vector<std::string>{"B"});
  EXPECT_TRUE(Mgr()->CardPool->Contains("A"));
  EXPECT_EQ(Mgr()->InvateDeliveryman(nullptr), b) << "the fired rider is never handed out";
  EXPECT_EQ(Mgr()->InvateDeliveryman(nullptr), nullptr);

  Frame();
  EXPECT_EQ(fired, std::vector<std::string>{"A"});
  EXPECT_TRUE(goneAtRaise);
  EXPECT_FALSE(aRef);
  EXPECT_EQ(engine.Find("A"), nullptr);
  Frame();
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(RiderQueue, FiringARiderNotOwnedOnlyWarns) {
  ASSERT_NE(Hire("A"), nullptr);
  // B has a card but no rider here, and this record was never added to the save, so the name finds
  // nobody to dismiss.
  auto stranger = std::make_shared<DeliverymanData>();
  stranger->SetPrefabName("B");
  int events = 0;
  Mgr()->EvtDisMissComplete.Subscribe([&](DeliveryRider*) { ++events; });
  engine::LogCapture log;
  Mgr()->DismissalDeliveryman(stranger);
  EXPECT_TRUE(log.Contains("您已经没有B了"));
  Frame();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
  EXPECT_EQ(SavedNames(), std::vector<std::string>{"A"});
}

TEST_F(RiderQueue, ATemplateWithoutARiderGetsOne) {
  UseTemplate(false);
  // Called directly and not through Hire, whose cast to FakeRider would turn this rider into null.
  DeliveryRider* r = Mgr()->CreateNewDeliveryman("D");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(dynamic_cast<FakeRider*>(r), nullptr) << "the manager's own rider, not the template's";
  EXPECT_NE(r->GetComponent<RiderButtonClicker>(), nullptr);
  EXPECT_EQ(r->quality, Quality::Legend);
  EXPECT_EQ(r->data, Town().GetDeliverymans().front());
  EXPECT_EQ(Mgr()->GetDeliveryManByName("D"), r);
}
