/*
 * Puts riders through their real set-up in the small town of RiderWorld and checks what an upgrade
 * costs and changes, how speed, energy and bag size are worked out, what the head panel shows, and
 * how parcels fly and vanish. The fixture hands most tests one started Normal rider at level 1, a
 * company with 1000 gold and a list filled by the manager's upgrade event. Time passes in frames
 * of 0.05 s, so timed checks stay clear of the exact moment something is due. The receipt test and
 * the panel test without packages need no town and run outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "data/GlobalDataManager.h"
#include "delivery/DeliveryPackEffects.h"
#include "foundation/ui/Hud.h"
#include "delivery/RiderHeadUI.h"
#include "delivery/RiderTestWorld.h"
#include "incidents/BoostMarkers.h"
#include "incidents/ColliderHandler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/UIPackage.h"

namespace {
class RiderUpgrade : public RiderWorld {
protected:
  void SetUp() override {
    RiderWorld::SetUp();
    company->SetGold(Money(1000));
    rider = MakeRider("骑手A");
    // Init alone does not start the component. This frame does, so the tests find the vehicle, the
    // panel and the collider's handler in place.
    Step();
    Mgr().EvtUpgrade.Subscribe([this](DeliveryRider* r) { upgraded.push_back(r); });
  }
  // True only with both trails active. MakeRider builds both nodes, so the lookups need no null
  // check.
  bool TrailsShown() const {
    return rider->GetNode()->Find(DeliveryRider::kBodyTrail)->ActiveSelf() &&
           rider->GetNode()->Find(DeliveryRider::kHatTrail)->ActiveSelf();
  }
  DeliveryRider* rider = nullptr;
  std::vector<DeliveryRider*> upgraded;
};
}  // namespace

// Follows the gold through two upgrades: 1000 less the 100 of row 1 leaves 900, less the 200 of
// row 2 leaves 700. The vehicle comes from the row of the level reached, so level 2 rides the
// bicycleFX of row 2.
TEST_F(RiderUpgrade, EachLevelCostsItsRowAndMayChangeTheVehicle) {
  EXPECT_EQ(rider->CarrierType(), Vehicle::none);
  EXPECT_FALSE(TrailsShown());
  EXPECT_EQ(rider->NextLevelCost(), Money(100));
  ASSERT_TRUE(rider->Upgrade());
  EXPECT_EQ(company->Gold(), Money(900));
  EXPECT_EQ(rider->Level(), 2);
  EXPECT_EQ(rider->data->Level(), 2);
  EXPECT_EQ(rider->CarrierType(), Vehicle::bicycleFX);
  EXPECT_TRUE(TrailsShown()) << "effect vehicles show the body trails";
  // 20 is the DefaultSpeed of Normal. The two parts added to it are 1 each at level 1 and 2 each
  // at level 2, and the agent must have the new speed as soon as Upgrade returns.
  EXPECT_FLOAT_EQ(rider->agent->Speed(), 20 + 2 + 2);
  EXPECT_FLOAT_EQ(rider->agent->Acceleration(), 99999.0f);
  ASSERT_TRUE(rider->Upgrade());
  EXPECT_EQ(company->Gold(), Money(700)) << "level 2 to 3 costs the money of row 2";
  EXPECT_EQ(rider->CarrierType(), Vehicle::motor);
  EXPECT_FALSE(TrailsShown());
  // One event for each upgrade that went through, carrying the rider itself.
  EXPECT_EQ(upgraded, (std::vector<DeliveryRider*>{rider, rider}));
}

TEST_F(RiderUpgrade, AtTheLastLevelNothingHappens) {
  rider->SetLevel(3);
  // Row 3 holds a price of 0, yet the last level must not look free: the cost reads as the largest
  // 64-bit value instead.
  EXPECT_EQ(rider->NextLevelCost(), Money(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(rider->NextLevelCost().ToString(), "9223372036854775807");
  // 10^30 is far above that largest value of about 9.2 * 10^18, so the refusal below can only come
  // from the level, not from a lack of gold.
  company->SetGold(Money::Pow(Money(10), 30));
  EXPECT_FALSE(rider->CouldUpgrade());
  EXPECT_FALSE(rider->Upgrade());
  EXPECT_EQ(rider->Level(), 3);
  EXPECT_EQ(company->Gold(), Money::Pow(Money(10), 30));
  EXPECT_TRUE(upgraded.empty());
}

// The upgrade reads the row of the level it reaches (the vehicle) and of the level it leaves (the
// price): without either, nothing is charged or changed.
TEST_F(RiderUpgrade, AnUpgradeWithoutItsRowsChargesAndChangesNothing) {
  Sheets s = ridertest::RiderTownSheets();
  // Row 2 is left out. At level 1 the price is known but the row to reach is not; at level 2 the
  // row to reach exists but the price does not.
  s["DeliveryManUpgrade"] =
      "DeliveryManLevel,Money,DeliverymanSpeedUpgrade,VehicleChanges\n1,100,1,none\n3,300,3,motor\n4,0,4,motor\n";
  Bind(s);
  for (int level : {1, 2}) {  // the next row missing; the own row missing
    SCOPED_TRACE(level);
    DeliveryRider* r = MakeRider("骑手B", Quality::Advanced, level);
    Step();
    EXPECT_FALSE(r->CouldUpgrade());
    // Starts as true, so the false checked below must have come from Upgrade itself.
    bool done = true;
    EXPECT_NO_THROW(done = r->Upgrade());
    EXPECT_FALSE(done);
    EXPECT_EQ(r->Level(), level);
    EXPECT_EQ(r->CarrierType(), Vehicle::none);
    EXPECT_EQ(company->Gold(), Money(1000));
    engine.DestroyImmediate(r->GetNode());
  }
  EXPECT_TRUE(upgraded.empty());
}

TEST_F(RiderUpgrade, NotEnoughGoldRefusesTheUpgrade) {
  company->SetGold(Money(99));
  EXPECT_FALSE(rider->CouldUpgrade());
  EXPECT_FALSE(rider->Upgrade());
  EXPECT_EQ(rider->Level(), 1);
  company->SetGold(Money(100));
  EXPECT_TRUE(rider->CouldUpgrade()) << "gold equal to the price is enough";
}

TEST_F(RiderUpgrade, FullSpeedMarkerAddsTwenty) {
  EXPECT_FLOAT_EQ(rider->Speed(), 20 + 1 + 1);
  // The speed is worked out from the markers present at the moment of the call: no frame passes
  // between adding the marker and reading 42, nor between removing it and reading 22.
  auto* marker = rider->GetNode()->AddComponent<FullSpeedUpBufferGroup::Buffer>();
  EXPECT_FLOAT_EQ(rider->Speed(), 20 + 1 + 1 + 20);
  engine.DestroyImmediate(marker);
  EXPECT_FLOAT_EQ(rider->Speed(), 20 + 1 + 1);
}

// The two limits sit in different places. Writing cuts -30 to 0 in the field, while 130 is stored
// as it is and only the reading through Energy() is cut to 100, so code that uses the field
// directly can see more than full.
TEST_F(RiderUpgrade, EnergyReadsAtMostFullAndWritesAtLeastZero) {
  rider->SetEnergy(-30);
  EXPECT_EQ(rider->energy, 0);
  rider->SetEnergy(130);
  EXPECT_EQ(rider->energy, 130);
  EXPECT_EQ(rider->Energy(), 100);
}

TEST_F(RiderUpgrade, BagSizeFollowsQuality) {
  const std::pair<Quality, int> cases[] = {{Quality::Normal, 1}, {Quality::Advanced, 2}, {Quality::Rare, 3},
                                           {Quality::Legend, 4}, {Quality::Hero, 5}};
  for (auto [q, size] : cases) {
    rider->SetQuality(q);
    // The same rider serves all cases. Without emptying the bag, the one order from Normal would
    // leave room for a single order at Advanced, and the count would be 1 instead of 2.
    rider->Orders().clear();
    int taken = 0;
    while (rider->CanPackageMore()) {
      rider->RecvOrder(Order("A"));
      ++taken;
    }
    EXPECT_EQ(taken, size) << static_cast<int>(q);
  }
  rider->RecvOrder(nullptr);
  EXPECT_EQ(rider->Orders().size(), 5u) << "a missing order is ignored";
}

TEST_F(RiderUpgrade, SetUpGivesTheColliderItsHandlerAndThePanelItsName) {
  auto* handler = rider->GetNode()->Find("碰撞体")->GetComponent<ColliderHandler>();
  ASSERT_TRUE(handler);
  // The collider sits on a child node, so its handler needs this link to get back to the rider on
  // the root.
  EXPECT_EQ(handler->SelfRider.Get(), rider);
  ASSERT_TRUE(rider->hud);
  EXPECT_EQ(rider->hud->NameText(), "骑手A");
  engine::Node* panel = rider->panelGameObject.Get();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Name(), "骑手A面板");
  EXPECT_EQ(panel->Parent(), rider->Model.Get());
  EXPECT_FLOAT_EQ(panel->LocalPosition().y, 10.58f);
}

// The head panel faces the town's UI rotation in the world every frame, whatever turned below or
// above it in between, and follows a change of town (the rotation is converted once per town).
TEST_F(RiderUpgrade, HeadPanelKeepsTheTownsWorldRotation) {
  engine::Node* panel = rider->panelGameObject.Get();
  ASSERT_TRUE(panel);
  rider->agent->SetEnabled(false);  // no turning of its own after the rider's frame
  // Worked out anew at each call, because the last two cases change the town and with it the
  // rotation to expect.
  auto wanted = [] { return engine::Quaternion::Euler(CurrentSceneUiRotation()); };
  // If the town's rotation were close to none, a panel that was never turned would pass as well.
  ASSERT_GT(engine::Quaternion::Angle(wanted(), engine::Quaternion::Identity()), 1.0f);
  struct Case {
    const char* what;
    std::function<void()> disturb;
  };
  // The cases run in order on one rider and their turns add up. The last one also puts the first
  // town back.
  const Case cases[] = {
      {"nothing moved", [] {}},
      {"the rider turned", [&] { rider->GetNode()->SetEulerAngles({0, 123, 0}); }},
      {"the body turned", [&] { rider->Model->SetLocalEulerAngles({10, 20, 30}); }},
      {"the panel itself turned", [&] { panel->SetLocalEulerAngles({0, 90, 0}); }},
      {"the panel turned back to what it had", [&] {
         // Two writes that cancel out: the panel ends on the local rotation it had, and must still
         // face the right way after the frame.
         const engine::Quaternion had = panel->LocalRotation();
         panel->SetLocalEulerAngles({45, 0, 0});
         panel->SetLocalRotation(had);
       }},
      {"another town", [] { GlobalDataManager::SetCurrentScene("Sanya"); }},
      {"back in the first town", [] { GlobalDataManager::SetCurrentScene("shipin"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.disturb();
    Step();
    EXPECT_LT(engine::Quaternion::Angle(panel->Rotation(), wanted()), 0.01f);
  }
}

// Five stars less one for each quality the rider is below the order: Normal with a Legend order is
// three short and gets 2. A better rider gets no more than 5. In these cases a coin needs all five
// stars and a tip above zero before it is cut to whole money, so 1 * 0.5 gives a coin although its
// worth is 0.
TEST(RiderReceipt, StarsAndTipByQualities) {
  using Q = Quality;
  struct Case {
    Q rider, order;
    float income, rate;
    int stars;
    bool coin;
    long tip;
  };
  const Case cases[] = {
      {Q::Normal, Q::Legend, 1000, 0.5f, 2, false, 0},   // three qualities short
      {Q::Rare, Q::Legend, 1000, 0.5f, 4, false, 0},
      {Q::Legend, Q::Normal, 1000, 0.5f, 5, true, 500},
      {Q::Advanced, Q::Advanced, 99.9f, 0.5f, 5, true, 49},  // cut toward zero
      {Q::Normal, Q::Normal, 1, 0.5f, 5, true, 0},           // a tip of 0.5 makes a coin worth 0
      {Q::Normal, Q::Normal, 0, 0.5f, 5, false, 0},          // no tip, no coin
      {Q::Hero, Q::Rare, -10, 0.5f, 5, false, 0},
  };
  for (const Case& c : cases) {
    const auto r = DeliveryRider::Settle(c.rider, c.order, c.income, c.rate);
    EXPECT_EQ(r.stars, c.stars) << c.income;
    EXPECT_EQ(r.coin, c.coin) << c.income;
    // Without a coin the tip column is only a filler and is not compared.
    if (c.coin) {
      EXPECT_EQ(r.tip, Money(c.tip)) << c.income;
    }
  }
}

TEST_F(RiderUpgrade, HeadPanelFollowsTheBag) {
  Resident* a = MakeResident("A", {0, 0, 10});
  rider->SetQuality(Quality::Legend);
  rider->RecvOrder(Order("A", Quality::Legend));
  auto take = rider->StartCoroutine(rider->TakePack({5, 0, 5}, rider->GetNode()->Position(), Quality::Legend));
  ASSERT_TRUE(RunUntil([&] { return take.IsDone(); }, 5));
  EXPECT_EQ(rider->hud->CountText(), "1");
  EXPECT_EQ(rider->hud->BoxUrl(), "ui://SceneUI/Lv4");
  // The bag is emptied before the throw, so the panel has no orders left to show. It then falls
  // back to no number and the Lv1 box, although the parcel thrown is Legend.
  rider->Orders().clear();
  auto take2 = rider->StartCoroutine(rider->ThrowPack(rider->GetNode()->Position(), a->GetNode()->Position(), Quality::Legend));
  ASSERT_TRUE(RunUntil([&] { return take2.IsDone(); }, 5));
  EXPECT_EQ(rider->hud->CountText(), "");
  EXPECT_EQ(rider->hud->BoxUrl(), "ui://SceneUI/Lv1");
}

TEST_F(RiderUpgrade, ParcelsStartAsideAndAreGoneAfterTheirFlight) {
  // The box is placed by the constructor, so its start can be read before the flight runs: 2 to
  // the side, 3 up and 3 back from the given point. The inner "Pack" node makes up the 3 in z and
  // sits at 10 again.
  DeliveryMoveToRiderPack jump({10, 0, 10}, {0, 0, 0}, 1.0f, Quality::Rare);
  ASSERT_TRUE(jump.deliverBox);
  const engine::Vector3 start = jump.deliverBox->Position();
  EXPECT_FLOAT_EQ(start.x, 12);
  EXPECT_FLOAT_EQ(start.y, 3);
  EXPECT_FLOAT_EQ(start.z, 7);
  EXPECT_FLOAT_EQ(jump.deliverBox->LocalScale().x, 0.5f) << "RiderMovePack_Scale of the tuning asset";
  engine::Node* inner = jump.deliverBox->Find("Pack");
  ASSERT_TRUE(inner) << "made from the parcel template";
  EXPECT_FLOAT_EQ(inner->Position().z - start.z, 3);
  EXPECT_FLOAT_EQ(inner->LocalScale().x, 5);
  EXPECT_TRUE(jump.deliverBox->Find("Pack/Box/Rare")->ActiveSelf()) << "the look of the order's quality";
  EXPECT_FALSE(jump.deliverBox->Find("Pack/Box/Normal")->ActiveSelf());
  rider->StartCoroutine(jump.Run());
  // Half of the 1 s flight; the next 0.7 s bring it to 1.2 s, past the end.
  RunFor(0.5f);
  EXPECT_TRUE(jump.deliverBox);
  RunFor(0.7f);
  EXPECT_FALSE(jump.deliverBox);

  // The rise lasts its life (0.8 s in the tuning asset) and the turn 1 s: gone after the longer.
  DeliveryMoveUpPack up({0, 0, 0}, Quality::Normal);
  rider->StartCoroutine(up.Run());
  RunFor(0.9f);
  EXPECT_TRUE(up.deliverBox);
  RunFor(0.3f);
  EXPECT_FALSE(up.deliverBox);
}

// The clock of this parcel: still until 0.5 s, then turning and growing for 0.12 s and moving for
// 0.42 s, gone at about 0.92 s. The checks fall near 0.05, 0.45, 0.75, 0.8 and 1.1 s.
TEST_F(RiderUpgrade, ASelfMovingParcelPlacedByATemplateGrowsTurnsMovesAndGoes) {
  const char* text = R"({"format": "morvenfold-template", "version": 1, "root": {"name": "Parcel",
    "components": [{"type": "DeliverPack", "RotationSpeedPerSecond": [0, 90, 0], "MoveSpeedPerSecond": [10, 0, 0],
                    "ScaleSpeedPerSecond": [1, 1, 1], "RotationDuration": 0.12, "MoveDuration": 0.42}]}})";
  std::string error;
  auto tpl = engine::SceneDocument::Parse(text, "parcel", engine::SceneDocument::Kind::Template,
                                          engine::ComponentRegistry::Global(), error);
  ASSERT_TRUE(tpl) << error;
  engine::Ref<engine::Node> parcel = loader->Instantiate(*tpl, {0, 0, 0}, engine::Quaternion());
  ASSERT_TRUE(parcel);
  Step();
  EXPECT_FLOAT_EQ(parcel->LocalScale().x, 5) << "set before its first frame";
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(parcel->LocalPosition().x, 0) << "still for 0.5 s";
  RunFor(0.3f);  // past the 0.12 s of turning and growing
  ASSERT_TRUE(parcel);
  const float grown = parcel->LocalScale().x, moved = parcel->LocalPosition().x;
  // Growing by 1 per second for 0.12 s adds about 0.12 to the 5, and whole frames can add a little
  // more, hence a range. The turn is about 90 * 0.12 = 10.8 degrees.
  EXPECT_GT(grown, 5.0f);
  EXPECT_LT(grown, 5.3f);
  EXPECT_GT(parcel->EulerAngles().y, 5.0f);
  EXPECT_GT(moved, 0.0f);
  Step();
  EXPECT_FLOAT_EQ(parcel->LocalScale().x, grown) << "grows only while it turns";
  EXPECT_GT(parcel->LocalPosition().x, moved) << "moves for longer";
  RunFor(0.3f);
  EXPECT_FALSE(parcel) << "gone 0.5 s plus its move after the start";
}

TEST_F(RiderUpgrade, ThePackagesPanelShowsTheSameTexts) {
  engine::Node* anchor = Make("面板");
  RiderHeadUI head(anchor, "骑手Z");
  ASSERT_TRUE(head.Panel());
  auto& view = *head.Panel()->view;
  EXPECT_EQ(view.m_name->text(), "骑手Z");
  head.SetOrder(Quality::Hero, 5);
  EXPECT_EQ(view.m_text->text(), "5");
  EXPECT_EQ(view.m_Grade->url(), "ui://SceneUI/Lv5");
  // A count of 0 wins over the quality: Hero would be Lv5, but an empty bag shows Lv1.
  head.SetOrder(Quality::Hero, 0);
  EXPECT_EQ(view.m_text->text(), "");
  EXPECT_EQ(view.m_Grade->url(), "ui://SceneUI/Lv1");
  EXPECT_TRUE(view.view->displayObject()->IsEnableCameraMove);
  EXPECT_FLOAT_EQ(anchor->LocalScale().x, 0.05f);
}

// Made without the fixture, whose set-up registers the packages. No panel can be built then, so
// the name, count and pictures have to come from what the head object keeps itself.
TEST(RiderHeadPanel, WithoutItsPackageKeepsItsTexts) {
  engine::Engine engine;
  engine::Node* anchor = engine.CreateNode("面板");
  RiderHeadUI head(anchor, "骑手Z");
  EXPECT_FALSE(head.Panel());
  EXPECT_EQ(head.NameText(), "骑手Z");
  head.SetOrder(Quality::Legend, 3);
  EXPECT_EQ(head.CountText(), "3");
  EXPECT_EQ(head.BoxUrl(), "ui://SceneUI/Lv4");
  head.SetOrder(Quality::Legend, 0);
  EXPECT_EQ(head.CountText(), "");
  EXPECT_EQ(head.BoxUrl(), "ui://SceneUI/Lv1");
  head.SetExpression(RiderHeadUI::RiderExpressionType::Fatigue);
  EXPECT_EQ(head.ExpressionUrl(), "ui://SceneUI/Fatigue");
}

TEST_F(RiderUpgrade, ALevelWithoutAnUpgradeRowWalks) {
  // The upgrade table ends at level 3, so level 7 finds no row. The set-up has to go on with no
  // vehicle rather than stop before the panel is made.
  DeliveryRider* odd = MakeRider("骑手C", Quality::Rare, 7);
  Step();
  EXPECT_EQ(odd->CarrierType(), Vehicle::none);
  EXPECT_TRUE(odd->hud) << "its set-up went through";
}
