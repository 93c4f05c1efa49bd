// Restaurants: signing at the price, the confirmation popups, level models, signboards and variants.
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "platform/core/Log.h"
#include "tests/town/MerchantTestWorld.h"
#include "town/HudMerchantHead.h"
#include "town/HudMerchantPop.h"
#include "town/ShowByShopLevel.h"
#include "town/ZhaoPaiConfig.h"
#include "views/Popup/UI_ConstructionAndContractingPopup.h"

namespace {

// The popup helpers dereference m->popup without a check, so SignPopup or UpgradePopup has to open
// one first. Both kinds of popup use the same confirm button, and two Confirm calls in a row run
// with no engine step between them.
class MerchantSign : public MerchantWorld {
protected:
  void Confirm(Merchant* m) { m->popup->view->m_n1->m_BtnConstructionAndContracting->view->onClick.Call(); }
  void CloseButton(Merchant* m) { m->popup->view->m_n1->m_closeButton->onClick.Call(); }
  bool Disposed(Merchant* m) { return m->popup->view->view->IsDisposed(); }
  int EffectPlays(Merchant* m) {
    return m->GetNode()->Find("effectSign/ParticleSystem")->GetComponent<engine::ParticleSystem>()->PlayCount();
  }
};

// Adds up the absolute differences per axis, so it is 0 just when the points match: (1,2,3)
// against (1,0,4) gives 0 + 2 + 1 = 3.
float Gap(engine::Vector3 a, engine::Vector3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); }

}  // namespace

TEST_F(MerchantSign, SigningPaysTheNextPriceWhenGoldCoversIt) {
  struct Case {
    long gold;
    bool branchBuilt;
    bool signs;
  };
  // The first signing costs 100; gold equal to the price is enough.
  const Case cases[] = {{99, true, false}, {100, true, true}, {101, true, true}, {1000, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gold " << c.gold << " built " << c.branchBuilt);
    // Signed flags, gold and the invite queue live in shared managers, so each row of the table
    // needs a rebuilt world. Pointers fetched in an earlier pass are dead after this.
    Reset();
    // Level 0 stands for an unbuilt branch, which is why the last row refuses even with 1000 gold.
    MakeArea(c.branchBuilt ? 1 : 0);
    Merchant* m = AddRestaurants({"面馆A", "面馆B"})[0];
    // Orders need a destination, and the signing itself is expected to create the first one, so
    // the residents are registered beforehand.
    AddResidents(2);
    Frame();
    SetGold(c.gold);
    EXPECT_EQ(m->CouldSignMerchant(), c.signs);
    EXPECT_EQ(m->MerchantEnable(), c.signs);
    EXPECT_EQ(m->IsUnlock(), c.signs);
    // A signing takes exactly 100, so 101 leaves 1 and 100 leaves 0; a refusal leaves the amount
    // untouched.
    EXPECT_EQ(TownWallet::Gold(), Money(c.signs ? c.gold - 100 : c.gold));
    if (!c.signs) continue;
    EXPECT_EQ(Town().GetMerchantData("面馆A")->OrderNum(), 1) << "the first order comes with the signing";
    EXPECT_EQ(Queue(), std::vector<Merchant*>{m});
    // Signing swaps the bubbles: the signing one is dropped and the order one takes its place.
    EXPECT_EQ(m->_HudMerchantPop, nullptr);
    EXPECT_NE(m->_HudMerchantHead, nullptr);
    EXPECT_EQ(CityManger::Instance()->NextSignMoney(), Money(200)) << "the price follows the signed count";
  }
}

TEST_F(MerchantSign, MissingPriceRowRefusesSigningAndNeverAddsGold) {
  // Two rows only: the third signing has no price (-1).
  MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B", "翠芬饭馆"}, {"面馆A", "面馆B"});
  Frame();
  // Any balance from zero up is larger than -1, so a bare comparison of gold with price would
  // accept this signing, and paying -1 would turn 50 into 51.
  SetGold(50);
  Merchant* third = ms[2];
  ASSERT_EQ(CityManger::Instance()->NextSignMoney(), Money(-1));
  EXPECT_FALSE(third->CouldSignMerchant());
  EXPECT_FALSE(third->MerchantEnable());
  // The city manager is a second route to a signing and has to refuse the missing price as well.
  EXPECT_FALSE(CityManger::Instance()->SignMerchant());
  EXPECT_FALSE(third->IsUnlock());
  EXPECT_EQ(TownWallet::Gold(), Money(50));
}

TEST_F(MerchantSign, CityManagerSignsTheNextRestaurantAndFocusesIt) {
  MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"}, {"面馆A"});
  Frame();
  // One restaurant is already signed, so the price comes from the second row: 500 - 200 = 300.
  SetGold(500);
  ASSERT_TRUE(CityManger::Instance()->SignMerchant());
  EXPECT_TRUE(ms[1]->IsUnlock());
  EXPECT_EQ(TownWallet::Gold(), Money(300));
  EXPECT_EQ(SceneQuery::Instance()->LastUpgradeBuilding.Get(), ms[1]->GetNode());
}

TEST_F(MerchantSign, SignConfirmPressedTwiceDuringTheCloseDelaySignsOnce) {
  MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"});
  Frame();
  SetGold(1000);
  Merchant* m = ms[0];
  m->SignPopup();
  ASSERT_TRUE(m->popup);
  auto& body = *m->popup->view->m_n1;
  EXPECT_EQ(body.m_TextTitle->text(), "签约");
  EXPECT_EQ(body.m_Title->text(), "面馆A");
  // The description is taken from the RestaurantModel row of this restaurant, and the button shows
  // the price through the same formatter the game uses.
  EXPECT_EQ(body.m_TextFire->text(), "好吃的面");
  EXPECT_EQ(body.m_BtnConstructionAndContracting->m_SigMoney->text(), Calculator::GoldToString(Money(100)));
  Confirm(m);
  // The popup is still there for this second press, as it is disposed of after a delay. Without
  // the guard the press could charge the next price of 200 or sign the neighbour, which the checks
  // below would show.
  Confirm(m);
  EXPECT_EQ(m->popup->guard.Runs(), 1);
  // Page 1 of the controller marks an accepted confirm; after a refused one it stays at 0, as the
  // next test checks.
  EXPECT_EQ(m->popup->view->m_c1->selectedIndex(), 1);
  EXPECT_FALSE(ms[1]->IsUnlock());
  EXPECT_EQ(TownWallet::Gold(), Money(900));
  // Long enough for the close delay to pass, so both the disposal and the effect counts can be
  // read.
  Run(1.5f);
  EXPECT_TRUE(Disposed(m));
  EXPECT_EQ(EffectPlays(m), 1) << "one signing effect";
  EXPECT_EQ(m->GetNode()->Find("Fx_Flow")->GetComponent<engine::ParticleSystem>()->PlayCount(), 1);
}

TEST_F(MerchantSign, FailedConfirmKeepsThePopupOpenAndCloseButtonPaysNothing) {
  MakeArea();
  Merchant* m = AddRestaurants({"面馆A", "面馆B"})[0];
  Frame();
  SetGold(1000);
  m->SignPopup();
  SetGold(10);  // the gold went elsewhere while the popup was open
  Confirm(m);
  // The close button further down needs no more than this same half second to dispose of its
  // popup, so a popup still alive here was really kept open.
  Run(0.5f);
  EXPECT_FALSE(m->IsUnlock());
  EXPECT_FALSE(m->popup->guard.Closing());
  EXPECT_EQ(m->popup->view->m_c1->selectedIndex(), 0);
  EXPECT_FALSE(Disposed(m));
  SetGold(1000);
  // The refused attempt must not use up the guard, otherwise the player would be left with a dead
  // button.
  Confirm(m);
  EXPECT_TRUE(m->IsUnlock()) << "a later confirm still works";

  // The RestaurantModel sheet has no row for this restaurant, so its popup shows a general
  // sentence built around the name instead of a description.
  Merchant* other = AddRestaurants({"翠芬饭馆"})[0];
  Frame();
  other->SignPopup();
  EXPECT_EQ(other->popup->view->m_n1->m_Title->text(), "曾好吃饭馆");
  EXPECT_EQ(other->popup->view->m_n1->m_TextFire->text(), "签约店铺【曾好吃饭馆】,开放接单！");
  const Money gold = TownWallet::Gold();
  CloseButton(other);
  Run(0.5f);
  EXPECT_TRUE(Disposed(other));
  EXPECT_FALSE(other->IsUnlock());
  EXPECT_EQ(TownWallet::Gold(), gold);
  // The first opening showed the swapped name and this one shows the real name, so the swap is
  // remembered even when the popup was closed without signing.
  other->SignPopup();
  EXPECT_EQ(other->popup->view->m_n1->m_Title->text(), "翠芬饭馆") << "the title swap happens once";
}

// The level belongs to the area, not to one restaurant. Going from 1 to 2 costs 500, so 10000
// becomes 9500; a second run would take another 800 and end at level 3.
TEST_F(MerchantSign, UpgradeConfirmPressedTwiceRaisesTheShopLevelOnce) {
  Rest* rest = MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"}, {"面馆A", "面馆B"});
  Frame();
  SetGold(10000);  // enough for a second level-up as well
  Merchant* m = ms[0];
  ASSERT_TRUE(m->CouldUpgrade());
  m->UpgradePopup();
  auto& body = *m->popup->view->m_n1;
  EXPECT_EQ(body.m_Level->text(), "(Lv1/Lv3)");
  // This line comes from the first BranchBuilding row, so it depends on the branch and not on the
  // restaurant.
  EXPECT_EQ(body.m_TextFire->text(), "升级餐厅一");
  EXPECT_EQ(body.m_BtnConstructionAndContracting->m_SigMoney->text(), Calculator::GoldToString(Money(500)));
  Confirm(m);
  Confirm(m);
  EXPECT_EQ(rest->GetMerchantLevel(), 2);
  EXPECT_EQ(TownWallet::Gold(), Money(9500));
  Run(1.0f);
  EXPECT_TRUE(Disposed(m));
  EXPECT_EQ(ms[1]->levelCfg->RestaurantLevel, 2) << "every restaurant of the area follows";
}

TEST_F(MerchantSign, UpgradeIsRefusedWithUnsignedNeighboursTooLittleGoldOrNoPrice) {
  Rest* rest = MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"}, {"面馆A"});
  Frame();
  SetGold(10000);
  EXPECT_FALSE(ms[0]->CouldUpgrade()) << "面馆B is unsigned";
  // Signing the neighbour removes the first reason for refusal. The gold is set again afterwards,
  // so from here the amount alone decides: 499 fails and 500 passes.
  ASSERT_TRUE(ms[1]->MerchantEnable());
  SetGold(499);
  EXPECT_FALSE(ms[0]->CouldUpgrade());
  SetGold(500);
  EXPECT_TRUE(ms[0]->CouldUpgrade()) << "equal gold is enough";
  // A shop level without a row has no price (-1): neither the check nor the branch may pay it.
  Town().GetRestData("区域1")->SetMerchantsLevel(4);
  // The level is held both in the saved data and on the branch, so both are moved to 4. Raising
  // the maximum to 9 keeps the level cap from being the reason for the refusal.
  rest->merchantsLevel = 4;
  rest->maxMerchantLevel = 9;
  ms[0]->LevelUp();
  // With no gold at all, 0 is still more than -1, so both calls have to reject the missing price
  // itself.
  SetGold(0);
  EXPECT_FALSE(ms[0]->CouldUpgrade());
  EXPECT_FALSE(rest->levelUpMerchant());
  EXPECT_EQ(TownWallet::Gold(), Money(0));
}

TEST_F(MerchantSign, LevelModelFollowsTheShopLevelAndTurnsTheSecondChildAtLevelTwo) {
  struct Case {
    int shopLevel;
    int model;  // ImproveAppearance
    bool turned;
  };
  const Case cases[] = {{1, 1, false}, {2, 2, true}, {3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shopLevel);
    Reset();
    // The saved level is written before the restaurant exists, so the model is chosen from it
    // while the restaurant is being set up.
    Town().GetRestData("区域1")->SetMerchantsLevel(c.shopLevel);
    MakeArea();
    Merchant* m = AddRestaurants({"面馆A"}, {"面馆A"})[0];
    engine::Node* second = m->GetNode()->Find("model" + std::to_string(c.model))->GetChild(1);
    // Starting from an odd rotation shows that levels 1 and 3 reset the child to zero and do not
    // merely leave it alone.
    second->SetLocalEulerAngles({10, 20, 30});
    Frame();
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(m->GetNode()->Find("model" + std::to_string(k))->ActiveSelf(), k == c.model) << "model" << k;
    const engine::Vector3 expected = c.turned ? engine::Vector3{-90, 90, 0} : engine::Vector3{};
    const engine::Quaternion want = engine::Quaternion::Euler(expected);
    const engine::Quaternion got = second->LocalRotation();
    // Components are compared directly, so a quaternion with all signs flipped would fail although
    // it describes the same rotation.
    EXPECT_LT(std::abs(got.x - want.x) + std::abs(got.y - want.y) + std::abs(got.z - want.z) + std::abs(got.w - want.w), 1e-4f);
  }
}

TEST_F(MerchantSign, SignboardsHangUnderEveryLevelModelAndLevelOnesShowsOnlyWhenSigned) {
  MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"});
  Frame();
  Merchant* m = ms[0];
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    engine::Node* point = m->GetNode()->Find("model" + std::to_string(k) + "/zhaopai");
    ASSERT_EQ(point->ChildCount(), 1u);
    engine::Node* board = point->GetChild(0);
    EXPECT_EQ(board->Name(), "Zhaopai_Mi_Lv1_Start_Loop(Clone)");
    // The scale grows with the model number: 1.5 for model1, 2.0 for model2, up to 3.0 for model4.
    EXPECT_FLOAT_EQ(board->LocalScale().x, 1.0f + 0.5f * k);
    auto* mesh = board->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(Gap(mesh->GetNode()->LocalPosition(), {}), 0.0f);
  }
  EXPECT_EQ(m->Lv1Point.Get(), m->GetNode()->Find("model1/zhaopai"));
  EXPECT_FALSE(m->Lv1Point->ActiveSelf());
  // "12" is the PrimaryModel value that the configuration sheet gives 翠芬饭馆.
  EXPECT_EQ(Merchants::ZhaoPaiConfig::GetString(3, "12"),
            "Prefabs/Role/ZhaoPai/Animation/NewFBXAsset/TestFBX/Zhaopai_Kaorou_Lv1_Start_Loop.FBX");
  SetGold(1000);
  ASSERT_TRUE(m->MerchantEnable());
  EXPECT_TRUE(m->Lv1Point->ActiveSelf());
  // The board's point shows at once, but its scale is read a second later, when it has settled at
  // 1.
  Run(1.0f);
  EXPECT_FLOAT_EQ(m->Lv1Point->LocalScale().x, 1.0f);
}

TEST_F(MerchantSign, SigningBubbleShowsWhileAffordableAndDoesNothingWhenBuiltDuringTheMiniGame) {
  MakeArea();
  auto ms = AddRestaurants({"面馆A", "面馆B"});
  Frame();
  Merchant* m = ms[0];
  engine::Node* hud = m->HudPanel.Get();
  ASSERT_NE(hud, nullptr);
  // The bubble height depends on the restaurant's Category column, so the two restaurants differ:
  // 30 for 意式 and 28 for 法式.
  EXPECT_FLOAT_EQ(hud->LocalPosition().y, 30.0f) << "意式";
  EXPECT_FLOAT_EQ(ms[1]->HudPanel->LocalPosition().y, 28.0f) << "法式";
  ASSERT_NE(m->_HudMerchantPop, nullptr);
  EXPECT_TRUE(m->_HudMerchantPop->view->view->displayObject()->IsEnableCameraMove);
  SetGold(99);
  // Visibility is brought up to date during an engine step, so each change of gold or of the
  // mini-game flag is followed by one before the check.
  Frame();
  EXPECT_FALSE(hud->ActiveSelf());
  SetGold(100);
  Frame();
  EXPECT_TRUE(hud->ActiveSelf());
  m->_HudMerchantPop->OnClick().Call();
  ASSERT_NE(m->popup, nullptr) << "a tap on the bubble opens the signing popup";

  MergeGameMain3D::isGame = true;
  Frame();
  EXPECT_FALSE(hud->ActiveSelf());
  // Keeping the current popup and comparing identity shows that the tap neither replaced nor
  // cleared it.
  auto open = m->popup;
  m->TouchBuilding();
  EXPECT_EQ(m->popup, open) << "a tap during the mini-game opens nothing";
  engine::Node* extra = E().CreateNode("bubble");
  // This bubble is constructed while the flag is set. Clearing the flag before the tap shows that
  // the decision to bind an action falls at construction, not at the tap.
  HudMerchantPop during(extra, ms[1]);
  auto before = ms[1]->popup;
  MergeGameMain3D::isGame = false;
  during.OnClick().Call();
  EXPECT_EQ(ms[1]->popup, before) << "no tap action was bound during the mini-game";
}

TEST_F(MerchantSign, OrderBubbleShowsQualityFoodAndCount) {
  MakeArea();
  Merchant* m = AddRestaurants({"面馆A"}, {"面馆A"})[0];
  AddResidents(1);
  Frame();
  ASSERT_NE(m->_HudMerchantHead, nullptr);
  HudMerchantHead& head = *m->_HudMerchantHead;
  EXPECT_EQ(head.bar->fillAmount(), 0.0f);
  struct Case {
    ::Quality quality;
    const char* icon;
  };
  const Case cases[] = {{::Quality::Normal, "ui://SceneUI/Lv1"}, {::Quality::Advanced, "ui://SceneUI/Lv2"},
                        {::Quality::Rare, "ui://SceneUI/Lv3"},   {::Quality::Legend, "ui://SceneUI/Lv4"},
                        {::Quality::Hero, ""}};
  for (const Case& c : cases) {
    OrderData order;
    order.Quality = c.quality;
    order.SetFoodName("n1");
    head.SetOrderQuality(order);
    EXPECT_EQ(head.grade->url(), c.icon);
    EXPECT_EQ(head.foodName->text(), "n1");
  }
  m->AddOrder(::Quality::Normal, 1);
  m->AddOrder(::Quality::Rare, 0.5f);
  m->AddOrder(::Quality::Normal, 0);
  // GetProduceOrder picks the half-done Rare order out of the three, which explains both the Lv3
  // icon and the bar at 0.5.
  m->SetCookingFood(Town().GetMerchantData("面馆A")->GetProduceOrder());
  EXPECT_EQ(head.count->text(), "1/3");
  EXPECT_EQ(head.grade->url(), "ui://SceneUI/Lv3");
  Frame();
  EXPECT_TRUE(m->HudPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(head.bar->fillAmount(), 0.5f);
}

TEST_F(MerchantSign, RestaurantWithoutConfigurationRowTakesNoPart) {
  MakeArea();
  engine::LogCapture log;
  // The name is also passed as signed, so a missing signature cannot be why the restaurant stays
  // out of the queue.
  Merchant* m = AddRestaurants({"无名店"}, {"无名店"})[0];
  Frame();
  EXPECT_TRUE(log.Contains("餐厅名字不合法---无名店"));
  EXPECT_TRUE(Queue().empty());
  EXPECT_FALSE(m->MerchantEnable());
}

namespace {

class Variants : public MerchantWorld {
protected:
  // The children are created before the component is added, so it finds them in place whenever it
  // looks.
  ShowByShopLevel* Make3(const std::vector<std::string>& children) {
    engine::Node* n = Make("面馆V");
    for (const auto& c : children) Make(c, n);
    return n->AddComponent<ShowByShopLevel>();
  }
  bool Shown(ShowByShopLevel* s, const char* child) { return s->GetNode()->Find(child)->ActiveSelf(); }
};

}  // namespace

TEST_F(Variants, ShowsTheLargestVariantNotAboveTheLevelsAppearance) {
  ShowByShopLevel* s = Make3({"店_v1", "店_v3", "招牌"});
  // The number after _v is compared with the row's appearance: for 2 the candidates are 1 and 3,
  // and 1 is the largest that fits. At appearance 3 the exact match wins.
  s->Show(2, true);  // ImproveAppearance 2
  EXPECT_TRUE(Shown(s, "店_v1"));
  EXPECT_FALSE(Shown(s, "店_v3"));
  EXPECT_TRUE(Shown(s, "招牌")) << "not a variant";
  EXPECT_EQ(s->levModels.size(), 2u);
  s->Show(3, true);
  EXPECT_FALSE(Shown(s, "店_v1"));
  EXPECT_TRUE(Shown(s, "店_v3"));
}

TEST_F(Variants, LevelAboveEveryRowLogsTheErrorAndShowsNoVariant) {
  ShowByShopLevel* s = Make3({"店_v1", "店_v3"});
  engine::LogCapture log;
  // The upgrade sheet ends at level 3, so 9 finds no row and no variant is chosen, not even the
  // highest.
  s->Show(9, true);
  EXPECT_TRUE(log.Contains("商店等级太高，找不到RestaurantUpgradeRow----merchantsLevel=9"));
  EXPECT_FALSE(Shown(s, "店_v1"));
  EXPECT_FALSE(Shown(s, "店_v3"));
}

TEST_F(Variants, NoVariantChildrenWarnsOnceAndTheEffectPlaysOnlyAfterTheStart) {
  engine::Node* n = Make("面馆W");
  auto* fx = Make("Fx_Particle", n)->AddComponent<engine::ParticleSystem>();
  auto* s = n->AddComponent<ShowByShopLevel>();
  engine::LogCapture log;
  s->Show(1, true);
  // True marks the call made at the start, which plays nothing; this later call accounts for the
  // single play. The missing variants are reported once across both calls.
  s->Show(1, false);
  EXPECT_EQ(log.Count("商店面馆W-未配置升级模型"), 1u);
  EXPECT_EQ(fx->PlayCount(), 1);
}

// A restaurant the tables do not know cannot be signed: it is not counted in its area, so it never
// holds back the area's signing or shop level.
TEST_F(MerchantSign, ARestaurantWithoutAConfigurationRowDoesNotBlockItsArea) {
  Rest* rest = MakeArea();
  // The message is logged while the restaurants are being added, so the capture has to be in place
  // before that.
  engine::LogCapture log;
  auto ms = AddRestaurants({"面馆A", "无名小店"}, {"面馆A"});
  EXPECT_TRUE(log.Contains("餐厅名字不合法---无名小店"));
  Frame();
  ASSERT_EQ(rest->lstMerchants.size(), 1u);
  EXPECT_EQ(rest->lstMerchants[0].Get(), ms[0]);
  // Null means nobody is left to sign. Had the unknown restaurant been listed, it would be
  // returned here forever and the upgrade below would stay refused.
  EXPECT_EQ(rest->GetDisableMerchants(), nullptr);
  EXPECT_EQ(CityManger::Instance()->GetUnsignMerchant(), nullptr);
  // Far above the 500 needed, so gold cannot influence the result.
  SetGold(10000);
  EXPECT_TRUE(rest->CouldUpgradeMerchant());
  EXPECT_TRUE(ms[0]->CouldUpgrade());
}
