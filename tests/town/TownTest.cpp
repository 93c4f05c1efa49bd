// Branch construction checks, pick-up cadence, road and advertising limits, and the camera's input rules.
#include <gtest/gtest.h>

#include <memory>

#include "tests/town/TownFixture.h"
#include "delivery/DeliveryRider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Log.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/SceneQuery.h"
#include "town/SocialImpact.h"
#include "town/TownBuildings.h"

namespace {

// One row of the construction table: the town's state, then what each of the checks must answer
// for it. The checks are not equally strict, so reason, bubble and builds are listed apart.
struct BuildCase {
  bool built;
  bool rowPresent;
  long goldOffset;  // gold = price + offset
  UpgradeReason reason;
  bool bubble;  // CouldBuildRest of the unbuilt branch
  bool builds;  // BuildRest
};

TEST_F(TownTest, ConstructionChecksAgainstReasonAndPrice) {
  const long price = 500;
  // The row with offset 0 shows the difference. With gold 500 and price 500, CouldBuild says
  // NotEnough and the bubble stays off, yet BuildRest succeeds and leaves 0 gold. At 501 all three
  // agree.
  const BuildCase cases[] = {
      {false, true, -1, UpgradeReason::NotEnough, false, false}, {false, true, 0, UpgradeReason::NotEnough, false, true},
      {false, true, 1, UpgradeReason::OK, true, true},           {false, false, 1, UpgradeReason::NotRow, false, false},
      {false, false, 10000, UpgradeReason::NotRow, false, false}, {true, true, 1, UpgradeReason::Limit, false, false},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "built " << c.built << " row " << c.rowPresent << " offset " << c.goldOffset);
    // The fixture is torn down and set up by hand because gtest does so once per test, not per
    // loop pass. Without it, branches, rows and gold from one case would leak into the next.
    TearDown();
    SetUp();
    if (c.rowPresent) AddBuildRow(1, price);
    Rest* rest = AddRest(1, c.built ? 1 : 0);
    rest->maxRestLevel = 5;
    SetGold(price + c.goldOffset);
    CityManger* city = CityManger::Instance();
    EXPECT_EQ(city->CouldBuild(), c.reason);
    // -1 means that there is no price, either because the branch is already built or because its
    // row is missing. Callers must not treat it as an amount.
    EXPECT_EQ(city->NextBuildMoney(), c.built ? Money(-1) : (c.rowPresent ? Money(price) : Money(-1)));
    // A built branch has nothing left to buy, so the purchase checks below apply to unbuilt ones.
    if (c.built) continue;
    EXPECT_EQ(rest->CouldBuildRest(), c.bubble);
    Money before = TownWallet::Gold();
    EXPECT_EQ(rest->BuildRest(), c.builds);
    EXPECT_EQ(TownWallet::Gold(), c.builds ? before - Money(price) : before);  // -1 never adds gold
    EXPECT_EQ(rest->IsUnlock(), c.builds);
    EXPECT_EQ(city->LstEnableRest.size(), c.builds ? 1u : 0u);
  }
}

TEST_F(TownTest, BuildConfirmDuringCloseDelayBuildsOnceAndFailureIsReported) {
  AddBuildRow(1, 100);
  AddBuildRow(2, 100);
  Rest* a = AddRest(1);
  AddRest(2);
  SetGold(1000);
  a->BuildPopup();
  // Held in a local so that both confirmations go to the same popup, whatever the branch does with
  // its own member after the first.
  auto popup = a->popup;
  EXPECT_TRUE(popup->Confirm());
  // The second press arrives while the popup is closing. It must be refused without running the
  // build again: 1000 - 100 leaves 900, where a second charge would leave 800.
  EXPECT_FALSE(popup->Confirm());
  EXPECT_EQ(popup->Runs(), 1);
  EXPECT_EQ(TownWallet::Gold(), Money(900));
  Rest* b = SceneQuery::Instance()->QueryRest("区域2");
  // 50 is below the price of 100, so the build fails. The popup then stays open and shows the
  // failure instead of starting to close.
  SetGold(50);
  b->BuildPopup();
  EXPECT_FALSE(b->popup->Confirm());
  EXPECT_FALSE(b->popup->Closing());
  EXPECT_EQ(b->popup->Message(), "建造失败");
}

TEST_F(TownTest, UpgradeWithoutRowRefusesMinusOne) {
  Rest* rest = AddRest(1, 1);
  rest->maxRestLevel = 9;
  town->GetRestData("区域1")->SetLevel(7);  // no upgrade row for level 7
  // Zero gold is the telling case: 0 is more than the -1 returned for a missing row, so a plain
  // comparison would allow the upgrade, and paying -1 would raise the gold to 1.
  SetGold(0);
  EXPECT_EQ(rest->GetRestUpgrateCost(), Money(-1));
  EXPECT_FALSE(rest->CouldUpgrade());
  EXPECT_FALSE(rest->LevelUp(true));
  EXPECT_EQ(TownWallet::Gold(), Money(0));
  EXPECT_FALSE(rest->levelUpMerchant());
  EXPECT_EQ(TownWallet::Gold(), Money(0));
}

TEST_F(TownTest, BranchCollectsCoinsEveryIntervalPlusOneSecond) {
  Rest* rest = AddRest(1, 1);
  engine.Step(0.02f);  // first frame: interval 10 from the level row
  ASSERT_EQ(rest->autuPickUpDuration, 10);
  // The branch's collection picks the coins; paying them is the coins' own business.
  std::vector<engine::Ref<Reward>> coins;
  // Coins are kept through Ref, which turns empty when its object is destroyed, so a later look at
  // a coin cannot follow a dangling pointer.
  auto addCoin = [&] {
    engine::Node* n = engine::Node::Create("coin");
    Reward* r = n->AddComponent<Reward>();
    r->gold = Money(7);
    rest->AddtoPickupLst(r);
    coins.emplace_back(r);
  };
  // A destroyed coin reads as not picked, so the test passes only while the coin object is still
  // there with its flag set.
  auto picked = [&](std::size_t i) { return coins[i] && coins[i]->_picked; };
  addCoin();
  // Steps in 0.05 s frames up to the wanted game time. The small tolerance keeps rounding in the
  // summed clock from adding one more frame.
  auto runTo = [&](float t) {
    while (engine.GameTime() < t - 1e-3f) engine.Step(0.05f);
  };
  // The interval of 10 plus one second puts the first collection at about 11 s, so 10.9 and 11.2
  // lie on either side of it.
  runTo(10.9f);
  EXPECT_FALSE(picked(0));
  runTo(11.2f);
  EXPECT_TRUE(picked(0));
  // Added just after a collection, this coin has to wait for the next one at about 22 s, which
  // shows that the extra second is spent in each of the two rounds.
  addCoin();
  runTo(21.9f);
  EXPECT_FALSE(picked(1));
  runTo(22.2f);
  EXPECT_TRUE(picked(1));
}

TEST_F(TownTest, RoadAndAdvertisingLimits) {
  DataTables& t = town->DataTablesHelper().dataTables;
  // Three rows for each table give levels 1 to 3. Both start at 1, so each allows two upgrades at
  // 10 gold before the limit.
  for (int l = 1; l <= 3; ++l) {
    RoadFixRow r{};
    r.RoadLevel = l;
    r.RoadFixMoney = Money(10);
    t.RoadFix->push_back(r);
    AdvertisingUpgradeRow a{};
    a.AdvertisingLevel = l;
    a.CityADPerformance = l;
    a.AdvertisingUpgradeMoney = Money(10);
    t.AdvertisingUpgrade->push_back(a);
  }
  Rebuild();
  Rest* rest = AddRest(1, 0);
  engine::Node* roadNode = engine::Node::Create("区域1road");
  Road* road = roadNode->AddComponent<Road>();
  road->restName = "区域1";
  SocialImpact* social = SocialImpact::Instance();
  // After this frame the branch lists the road that carries its area name, as the size check below
  // requires.
  engine.Step(0.02f);
  EXPECT_EQ(social->RoadLevel(), 1);
  EXPECT_EQ(social->AdLevel(), 1);
  ASSERT_EQ(rest->Roads.size(), 1u);
  // Set directly to see that the damage survives an upgrade: the upgraded material must still
  // carry _damage 1.
  road->roadDamageKey = true;
  engine::LogCapture log;
  // Gold equal to the price of 10 is still too little here; an upgrade needs more than it costs.
  SetGold(10);
  EXPECT_EQ(social->CouldUpgradeRoad(), UpgradeReason::NotEnough);
  EXPECT_FALSE(social->UpgradeRoad());
  SetGold(1000);
  EXPECT_TRUE(social->UpgradeRoad());
  ASSERT_TRUE(road->mat);
  EXPECT_EQ(road->mat->GetTexture("_road"), "RoadMaterial/NewRoadPixel/road_tex2.jpg");
  EXPECT_EQ(road->mat->GetFloat("_damage"), 1.0f);
  EXPECT_TRUE(social->UpgradeRoad());
  // Level 3 is the last row. 980 gold is left, so this refusal comes from the limit and not from
  // the price.
  EXPECT_EQ(social->CouldUpgradeRoad(), UpgradeReason::Limit);
  EXPECT_FALSE(social->UpgradeRoad());
  EXPECT_TRUE(social->UpgradeAd());
  EXPECT_TRUE(social->UpgradeAd());
  EXPECT_EQ(social->CouldUpgradeAd(), UpgradeReason::Limit);
  // Two road and two advertising upgrades at 10 each take 40 from 1000. The refused attempts cost
  // nothing.
  EXPECT_EQ(TownWallet::Gold(), Money(960));
  // One line per attempt: what changed, or why nothing did.
  EXPECT_EQ(log.Count("道路升级失败：金币不足"), 1u);
  EXPECT_EQ(log.Count("道路升级到Lv2"), 1u);
  EXPECT_EQ(log.Count("道路升级到Lv3"), 1u);
  EXPECT_EQ(log.Count("道路升级失败：已满级"), 1u);
  EXPECT_EQ(log.Count("广告升级到Lv"), 2u);
}

TEST_F(TownTest, RoadSkinIsGivenToEveryMeshRendererUnderTheRoad) {
  Rebuild();
  AddRest(1, 0);
  engine::Node* roadNode = engine::Node::Create("区域1road");
  engine::Node* piece = engine::Node::Create("piece");
  piece->SetParent(roadNode);
  engine::Node* hidden = engine::Node::Create("hidden");
  hidden->SetParent(piece);
  // An inactive piece needs the skin too, or it would show the old material once it is switched
  // on. The search for renderers must therefore include inactive children.
  hidden->SetActive(false);
  std::vector<engine::MeshRenderer*> renderers;
  for (engine::Node* n : {roadNode, piece, hidden}) {
    renderers.push_back(n->AddComponent<engine::MeshRenderer>());
    renderers.back()->SetMaterial("RoadMaterial/M_RoadBase");
  }
  Road* road = roadNode->AddComponent<Road>();
  road->restName = "区域1";
  engine.Step(0.02f);  // the first skin, before the road's first frame
  ASSERT_TRUE(road->mat);
  for (engine::MeshRenderer* r : renderers) {
    EXPECT_EQ(r->SharedMaterial(), road->mat) << r->GetNode()->Name();
    // Sharing a material object leaves the renderer's own material path as it was set, here in its
    // resolved form.
    EXPECT_EQ(r->Material(), "Assets/Package/RoadMaterial/M_RoadBase") << r->GetNode()->Name();
  }
  // 1 of 4 leaves 0.75 on the material. Reading it through the hidden renderer proves that the
  // value was not written to a copy.
  road->ChangeStorm(1, 4);
  EXPECT_EQ(renderers[2]->SharedMaterial()->GetFloat("_disapper"), 0.75f) << "one material, shared";

  auto before = road->mat;
  // Builds a fresh material for level 4, so each renderer must be handed the new object; one left
  // out would keep the old texture and storm value.
  road->roadMaterial(4);
  EXPECT_NE(road->mat, before);
  for (engine::MeshRenderer* r : renderers) {
    EXPECT_EQ(r->SharedMaterial(), road->mat) << r->GetNode()->Name();
    EXPECT_EQ(r->SharedMaterial()->GetTexture("_road"), "RoadMaterial/road_tex4.jpg");
    EXPECT_FALSE(r->SharedMaterial()->GetFloat("_disapper")) << "a new material drops the storm value";
  }
}

TEST_F(TownTest, SignMerchantTakesTheFirstUnsignedRestaurantOfABuiltAreaAndFocusesIt) {
  DataTables& t = town->DataTablesHelper().dataTables;
  t.RestaurantUnlock = std::make_shared<std::vector<RestaurantUnlockRow>>();
  // There are as many rows as restaurants, and 1000 gold covers all of them, so the last refusal
  // below can come neither from a missing row nor from the price.
  for (int n = 1; n <= 3; ++n) {
    RestaurantUnlockRow r{};
    r.SigningOrderNumber = n;
    r.Money = Money(10);
    t.RestaurantUnlock->push_back(r);
  }
  t.OrderGenerateRate = std::make_shared<std::vector<OrderGenerateRateRow>>();  // signing draws a first order
  Rebuild();
  SetGold(1000);
  // The unbuilt area comes first in number and its restaurant is registered first. A search that
  // ignored whether the area is built would pick it.
  Rest* unbuilt = AddRest(1, 0);
  Rest* built = AddRest(2, 1);
  auto addMerchant = [](Rest* rest, const std::string& name) {
    engine::Node* n = engine::Node::Create(name);
    Merchant* m = n->AddComponent<Merchant>();
    m->rest = rest;  // what the restaurant's start looks up by its area name
    rest->RegisterMerchant(m);
    return m;
  };
  addMerchant(unbuilt, "店1");
  Merchant* first = addMerchant(built, "店2");
  Merchant* second = addMerchant(built, "店3");
  CityManger* city = CityManger::Instance();
  ASSERT_TRUE(city->SignMerchant());
  EXPECT_TRUE(first->IsUnlock());
  EXPECT_FALSE(second->IsUnlock());
  // Signing also records the restaurant's node as the last upgraded building, which is the focus
  // the test name speaks of.
  EXPECT_EQ(SceneQuery::Instance()->LastUpgradeBuilding.Get(), first->GetNode());
  ASSERT_TRUE(city->SignMerchant());
  EXPECT_TRUE(second->IsUnlock());
  engine::LogCapture log;
  EXPECT_FALSE(city->SignMerchant());  // the unbuilt area's restaurant is not offered
  EXPECT_TRUE(log.Contains("已全部签约"));
}

TEST_F(TownTest, NearestRiderIsMeasuredFromTheRiderObjects) {
  SceneQuery* q = SceneQuery::Instance();
  // With no rider in the scene the answer is null, so callers must check it.
  EXPECT_EQ(q->QueryNearestDeliveryman({0, 0, 0}), nullptr);
  auto rider = [](const char* name, engine::Vector3 at) {
    engine::Node* n = engine::Node::Create(name);
    n->SetPosition(at);
    return n->AddComponent<DeliveryRider>();
  };
  // The far rider is made first, so an answer that just took the first one found would fail.
  DeliveryRider* far = rider("far", {50, 0, 0});
  DeliveryRider* near = rider("near", {0, 0, 10});
  EXPECT_EQ(q->QueryNearestDeliveryman({0, 0, 0}), near);
  // An inactive rider does not count, however close it is: the one at 50 now wins over the one at
  // 10.
  near->GetNode()->SetActive(false);
  EXPECT_EQ(q->QueryNearestDeliveryman({0, 0, 0}), far);
}

// The level managers are held between look-ups: a new level object (with or without the old one
// destroyed) must answer its own managers, never the previous level's.
TEST_F(TownTest, LevelManagersAreTheCurrentLevelObjects) {
  CityManger* city = CityManger::Instance();
  SceneQuery* query = SceneQuery::Instance();
  ASSERT_NE(city, nullptr);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(CityManger::Instance(), city);
  EXPECT_EQ(city->GetNode(), slot);
  EXPECT_EQ(query->GetNode(), slot);
  // This entry marks the first level's manager. The second level must show an empty queue, and the
  // mark must still be there on return.
  city->InviteQueue.emplace_back(nullptr);

  // A second level object while the first one still exists.
  engine::Node* next = engine::Node::Create("SceneObject");
  // Replaces the level object while slot stays alive, so a held manager pointer is still valid but
  // belongs to the wrong level. Checking for destruction alone would miss this.
  SceneHelper::Instance()->_SceneObject = next;
  CityManger* nextCity = CityManger::Instance();
  ASSERT_NE(nextCity, nullptr);
  EXPECT_EQ(nextCity->GetNode(), next);
  EXPECT_TRUE(nextCity->InviteQueue.empty());
  EXPECT_EQ(SceneQuery::Instance()->GetNode(), next);

  // The first one destroyed and a third made: the held managers are gone with their object.
  engine::DestroyImmediate(next);
  // The current level object is gone and none has replaced it. The answer must be null, not the
  // manager of slot, which still exists.
  EXPECT_EQ(CityManger::Instance(), nullptr);
  engine::Node* third = engine::Node::Create("SceneObject");
  SceneHelper::Instance()->_SceneObject = third;
  EXPECT_EQ(CityManger::Instance()->GetNode(), third);
  EXPECT_EQ(SceneQuery::Instance()->GetNode(), third);

  // Back to the first level object: its own managers, with its own queue.
  SceneHelper::Instance()->_SceneObject = slot;
  EXPECT_EQ(CityManger::Instance(), city);
  EXPECT_EQ(SceneQuery::Instance(), query);
  EXPECT_EQ(city->InviteQueue.size(), 1u);
}

TEST(TownCamera, SceneTouchBlockKeepsItsHolder) {
  engine::Engine engine;
  engine::Node* cam = engine::Node::Create("Main Camera");
  EasyInput* in = cam->AddComponent<EasyInput>();
  engine::Node* a = engine::Node::Create("a");
  engine::Node* b = engine::Node::Create("b");
  in->SetBlockSceneMouse(a, true);
  // b does not hold the block, so its release changes nothing. Otherwise one window closing could
  // open the scene to touches under another.
  in->SetBlockSceneMouse(b, false);
  EXPECT_TRUE(in->IsInFakeUI());
  in->SetBlockSceneMouse(a, false);
  EXPECT_FALSE(in->IsInFakeUI());
  in->SetBlockSceneMouse(a, true);
  // A holder that goes inactive loses the block without releasing it, so a window that is just
  // hidden cannot leave the scene blocked.
  a->SetActive(false);
  EXPECT_FALSE(in->IsInFakeUI());
}

TEST(TownCamera, PressThatMovedTheCameraFiveUnitsIsNoTap) {
  Building b;
  // The limit itself no longer counts as a tap: 5.0 is refused and 4.99 passes.
  b.holdDistance = 5.0f;
  EXPECT_FALSE(b.IsTouch());
  b.holdDistance = 4.99f;
  EXPECT_TRUE(b.IsTouch());
}

}  // namespace
