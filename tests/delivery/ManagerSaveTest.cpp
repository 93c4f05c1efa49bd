// Riders made from the town's save before the level's first frame, and again after a reload.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/delivery/ManagerWorld.h"

using RiderSpawn = ManagerWorld;

namespace {
// Creates the record through DataManager, which puts it in the town's save without making a rider.
// That is the state a level finds when it loads.
std::shared_ptr<DeliverymanData> Saved(const std::string& name, SavedVector3 pos, int level = 1) {
  auto r = DataManager::Instance()->CreateNewDeliverymanData(name);
  r->SetPos(pos);
  // A quarter turn about the y axis: the sine and cosine of half of 90 degrees are both 0.7071068.
  // The respawned rider is compared with Euler(0, 90, 0).
  r->SetRot(SavedQuaternion{0, 0.7071068f, 0, 0.7071068f});
  r->SetLevel(level);
  return r;
}
std::shared_ptr<OrderData> Order(const std::string& building, const std::string& food) {
  auto o = std::make_shared<OrderData>();
  o->SetResidentialBuilding(building);
  o->SetFoodName(food);
  o->Quality = Quality::Advanced;
  o->SetProduceProgress(1);
  return o;
}
}  // namespace

TEST_F(RiderSpawn, SavedRidersComeBackBeforeTheFirstFrameWithoutEvents) {
  auto a = Saved("A", {1, 0, 2}, 3);
  a->AddOrder(Order("楼1", "面"));
  // Has no card row and stands between two good records, so the test also shows that a failed
  // spawn does not stop the ones after it.
  Saved("Ghost", {0, 0, 0});
  Saved("B", {4, 0, 5});
  int events = 0;
  DeliverymanMgr* mgr = Mgr();
  // Subscribed before the first frame, so an event raised while the saved riders are made would be
  // counted.
  for (auto* e : {&mgr->EvtHiredComplete, &mgr->EvtInstantiateComplete, &mgr->EvtDisMissComplete})
    e->Subscribe([&](DeliveryRider*) { ++events; });
  EXPECT_EQ(mgr->AllDeliveryMenCount(), 0) << "nothing before the first frame";

  engine::LogCapture log;
  Frame();
  EXPECT_TRUE(log.Contains("找不到外卖员Ghost"));
  // The one error is the missing card of Ghost.
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"A", "Ghost", "B"})) << "the record of a missing card stays";
  EXPECT_EQ(events, 0);

  auto* ra = dynamic_cast<FakeRider*>(mgr->GetDeliveryManByName("A"));
  auto* rb = dynamic_cast<FakeRider*>(mgr->GetDeliveryManByName("B"));
  ASSERT_TRUE(ra && rb);
  // The rider takes over the saved record itself, not a copy.
  EXPECT_EQ(ra->data, a);
  EXPECT_EQ(ra->qualityAtInit, Quality::Normal);
  EXPECT_EQ(rb->qualityAtInit, Quality::Advanced);
  EXPECT_EQ(ra->GetNode()->Position(), (engine::Vector3{1, 0, 2}));
  EXPECT_EQ(ra->GetNode()->Rotation(), engine::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(ra->Level(), 3);
  // FakeRider joins the idle list in Init only when its record has no orders. A came back with
  // one, so just B waits.
  EXPECT_EQ(mgr->IdleMen(), std::vector<DeliveryRider*>{rb}) << "a rider with orders on board is not idle";
  EXPECT_FALSE(mgr->CardPool->Contains("A"));
  EXPECT_FALSE(mgr->CardPool->Contains("B"));
  EXPECT_TRUE(mgr->CardPool->Contains("C"));
  Frame();
  EXPECT_EQ(ra->inits, 1) << "spawned once";
  EXPECT_EQ(mgr->AllDeliveryMenCount(), 2);
}

TEST_F(RiderSpawn, HiredRidersRespawnAfterAReloadWithTheirOrders) {
  Frame();
  ASSERT_NE(Hire("C"), nullptr);
  FakeRider* e = Hire("E");
  ASSERT_NE(e, nullptr);
  e->data->AddOrder(Order("楼2", "饭"));
  e->data->AddOrder(Order("楼1", "粥"));
  e->data->SetPos({7, 0, 8});
  // Hired and fired before the save, so A must be missing after the reload.
  Mgr()->DismissalDeliveryman(Hire("A")->data);
  Frame();
  // Has to run before the data manager is destroyed below, as the new one knows only what was
  // written.
  GlobalDataManager::inst().CheckSaveData();

  // The level goes and comes back from the saved files.
  const std::vector<engine::Node*> roots = engine.ActiveScene()->Roots();
  // Walks a copy of the root list, because destroying a root changes the scene's own list.
  for (engine::Node* n : roots) engine.DestroyImmediate(n);
  // A static pointer outlives the level and would still refer to the company destroyed above.
  Company::_Instance = nullptr;
  GlobalDataManager::DestroyInstance();
  GlobalDataManager::inst();
  GlobalDataManager::SetCurrentScene("shipin");
  Bind(RiderSheets());
  SceneHelper::Instance()->_SceneObject = engine.CreateNode("SceneObject");
  Frame();
  ASSERT_NE(Mgr(), nullptr);
  // The manager spawns saved riders on its own first frame, so one more step follows once it is
  // there.
  Frame();

  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "E"}));
  DeliveryRider* back = Mgr()->GetDeliveryManByName("E");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->data->Orders().size(), 2u);
  EXPECT_EQ(back->data->Orders()[0]->ResidentialBuilding(), "楼2");
  EXPECT_EQ(back->data->Orders()[1]->FoodName(), "粥");
  EXPECT_EQ(back->data->Orders()[1]->Quality, Quality::Advanced);
  EXPECT_EQ(back->GetNode()->Position(), (engine::Vector3{7, 0, 8}));
  // E returned with two orders on board, so only C is idle.
  EXPECT_EQ(Mgr()->IdleMen(), std::vector<DeliveryRider*>{Mgr()->GetDeliveryManByName("C")});
}
