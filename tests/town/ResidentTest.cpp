// Residential buildings: joining the area, the shown income and its coin pop, the boost markers,
// the rating bubble and the bounce.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/Calculator.h"
#include "incidents/BoostMarkers.h"
#include "platform/animation/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIPackage.h"
#include "town/DeliveryCoinUI.h"
#include "town/HudResident.h"
#include "town/ResidentOnHead.h"
#include "town/ResidentTestWorld.h"

namespace {

// Exercises live Resident objects in the fixture's headless town and checks what their calls leave
// behind: nodes, coins, bubble pictures and animator state. Where a branch matters, MakeRest comes
// before MakeResidents, because a building that finds no branch during its setup gets no rating
// panel. Time passes only through Frame and RunFor, so a duration is proved by looking shortly
// before and shortly after its end. Nodes expected to vanish are held in an engine::Ref, which
// turns false once the node is destroyed.
class ResidentTest : public ResidentWorld {};

// Used where a rating may show one of several pictures and each of them is right.
bool In(const std::vector<std::string>& urls, const std::string& url) {
  return std::find(urls.begin(), urls.end(), url) != urls.end();
}

TEST_F(ResidentTest, JoinsItsBranchWithARatingPanelOrStaysOutWithoutOne) {
  // Built means level 1 here, which is what makes the home count as unlocked and lets the query
  // below find it.
  Rest* rest = MakeRest(true);
  Resident* home = MakeResidents({"楼A"})[0];
  ASSERT_EQ(rest->lstResidents.size(), 1u);
  EXPECT_EQ(SceneQuery::Instance()->QueryResident("楼A"), home) << "a built branch makes it a destination";
  EXPECT_TRUE(home->IsUnlock());
  engine::Node* panel = home->expression.Get();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Name(), "住宅楼楼A面板");
  EXPECT_EQ(panel->Parent(), home->GetNode());
  EXPECT_EQ(panel->Layer(), engine::Layers::NameToLayer("UI"));
  EXPECT_EQ(panel->LocalPosition(), engine::Vector3(0, 20, 0));
  EXPECT_EQ(panel->LocalScale(), engine::Vector3::One() * 0.05f);
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_TRUE(home->hud);

  // The capture starts after the first building is set up, so the message looked for comes from
  // the second.
  engine::LogCapture log;
  // No branch named 区域9 exists, so this building joins nothing: it gets no panel node, and the
  // other branch's list keeps its single entry.
  Resident* lost = MakeResidents({"楼B"}, "区域9")[0];
  EXPECT_TRUE(log.Contains("楼B 没有配置合适的区域-区域9"));
  EXPECT_FALSE(lost->expression);
  EXPECT_EQ(lost->GetNode()->ChildCount(), 0u);
  EXPECT_EQ(rest->lstResidents.size(), 1u);
  EXPECT_EQ(SceneQuery::Instance()->QueryResident("楼B"), nullptr);
  // These two calls have no expectation of their own. A building without a branch or panel only
  // has to get through a tap and a bounce.
  lost->TouchBuilding();
  lost->Duang();
}

TEST_F(ResidentTest, IncomeAndTipUnderTheBoostMarkers) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  struct Case {
    bool revenue, tip;
    float income;
    long coin;  // the tip the settlement computes (income x 0.2), as the coin holds it
  };
  // The sheet's Rare range is 1500..1500, so the income is fixed. Plain, the tip is 1500 x 0.2 =
  // 300; doubled revenue gives 3000 x 0.2 = 600; a doubled tip turns the 300 into 600; both
  // together give 1200.
  const Case cases[] = {{false, false, 1500, 300}, {true, false, 3000, 600}, {false, true, 1500, 600}, {true, true, 3000, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "revenue " << c.revenue << " tip " << c.tip);
    engine::Node* n = home->GetNode();
    // One building serves all cases, so the markers of the previous case must go at once, before
    // this case's income is computed.
    if (auto* m = n->GetComponent<DoubleRevenueBufferGroup::Buffer>()) engine::DestroyImmediate(m);
    if (auto* m = n->GetComponent<DoubleTheTipBufferGroup::Buffer>()) engine::DestroyImmediate(m);
    if (c.revenue) n->AddComponent<DoubleRevenueBufferGroup::Buffer>();
    if (c.tip) n->AddComponent<DoubleTheTipBufferGroup::Buffer>();
    const Money before = Gold();
    const float income = home->ThrowGold(::Quality::Rare);
    EXPECT_FLOAT_EQ(income, c.income);
    EXPECT_EQ(Gold(), before) << "the income is only shown";
    // The amount passed in does not include the tip marker. In the third case 300 goes in and the
    // coin holds 600, so the doubling happens on the way into the coin.
    home->AddTippingCoin(Calculator::IncomeToMoney(income * Calculator::CompanyRangeTipsRate(company->PlayerLevel())));
    ASSERT_FALSE(home->Coins().empty());
    EXPECT_EQ(home->Coins().back()->gold, Money(c.coin));
    // Picks the coin up and waits out its delayed payment, so that the gold has settled before the
    // next case reads it.
    home->TouchBuilding();
    RunFor(1.0f);
  }
}

TEST_F(ResidentTest, IncomePopShowsTheAmountRisesAndGoes) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  home->ThrowGold(::Quality::Rare);
  engine::Node* pop = home->GetNode()->Find("CoinUI");
  ASSERT_TRUE(pop);
  engine::Ref<engine::Node> popRef = pop;
  auto* panel = pop->GetComponent<fgui::UIPanel>();
  ASSERT_TRUE(panel && panel->ui());
  auto text = std::dynamic_pointer_cast<fgui::GTextField>(panel->ui()->GetChild("n2"));
  ASSERT_TRUE(text);
  // 1500 is shown shortened to thousands with one decimal.
  EXPECT_EQ(text->text(), "+1.5K");
  EXPECT_TRUE(panel->ui()->displayObject()->IsEnableCameraMove);
  EXPECT_FLOAT_EQ(pop->LocalScale().x, 0.05f);
  RunFor(0.5f);
  ASSERT_TRUE(popRef);
  EXPECT_GT(pop->Position().y, 0.0f);
  RunFor(0.6f);  // life 1 s, rising to 1.5
  EXPECT_FALSE(popRef);
}

TEST_F(ResidentTest, FloatingNumberPopTakesItsHeightAndTimeAndRises) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  // The test makes this node itself; the building only lends its coroutine runner.
  engine::Node* anchor = engine::Node::Create("DigitalPop");
  engine::Ref<engine::Node> ref = anchor;
  auto pop = std::make_shared<DeliveryCoinUI>(anchor, 3.0f, 0.5f);
  EXPECT_FLOAT_EQ(pop->high, 3.0f);
  EXPECT_FLOAT_EQ(pop->duration, 0.5f);
  auto* panel = anchor->GetComponent<fgui::UIPanel>();
  ASSERT_TRUE(panel && panel->ui());
  EXPECT_EQ(panel->componentName, "DigitalAnimation");
  EXPECT_EQ(panel->ui()->resourceURL(), fgui::UIPackage::NormalizeURL("ui://SceneUI/DigitalAnimation"));
  home->StartCoroutine(DeliveryCoinUI::Play(pop));
  // 0.3 s lies inside the 0.5 s life, and the second wait brings the total to 0.6 s, past its end.
  RunFor(0.3f);
  ASSERT_TRUE(ref);
  EXPECT_GT(anchor->Position().y, 0.0f);
  RunFor(0.3f);
  EXPECT_FALSE(ref) << "gone after its duration";
}

TEST_F(ResidentTest, RisingParcelShowsOverTheBuildingThenIsGone) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  home->MakeMoveUpPack(::Quality::Legend);
  // Searched for in the whole scene rather than below the building. Only its x and z are pinned, 2
  // to the right and 3 in front of the building's position, since the height is what changes.
  engine::Node* parcel = engine::Engine::Current()->Find("DeliveryPackFly(Clone)");
  ASSERT_TRUE(parcel);
  engine::Ref<engine::Node> ref = parcel;
  const engine::Vector3 at = home->GetNode()->Position();
  EXPECT_NEAR(parcel->Position().x, at.x + 2, 0.01f);
  EXPECT_NEAR(parcel->Position().z, at.z - 3, 0.01f);
  RunFor(0.3f);
  ASSERT_TRUE(ref);
  RunFor(3.0f);
  EXPECT_FALSE(ref) << "the parcel is destroyed when its rise ends";
}

TEST_F(ResidentTest, RatingShowsForItsDurationThenHides) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  engine::Node* panel = home->expression.Get();
  // The coroutine runs up to its first wait as it starts, so the panel is already showing on the
  // next line. The rating is 2 stars for 5 s.
  home->StartCoroutine(home->ShowStar(2, 5));
  EXPECT_TRUE(panel->ActiveSelf());
  // The list counts from 0: index 1 is the second star, the last good one, and index 2 the first
  // bad one.
  EXPECT_EQ(home->hud->stars[1]->url(), home->hud->goodstarUrl);
  EXPECT_EQ(home->hud->stars[2]->url(), home->hud->badstarUrl);
  // Looks at 4.9 s and again at about 5.1 s, either side of the 5 s duration.
  RunFor(4.9f);
  EXPECT_TRUE(panel->ActiveSelf());
  RunFor(0.2f);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(ResidentTest, BubbleStarsAndFacesFollowTheRating) {
  // A fixed seed makes the drawn faces and dishes the same on every run.
  engine::Random::Global().Seed(7u);
  engine::Node* n = Make("面板");
  HudResident hud(n);
  ASSERT_EQ(hud.stars.size(), 5u);
  ASSERT_TRUE(hud.Food && hud.Expression);
  EXPECT_TRUE(hud.view->view->displayObject()->IsEnableCameraMove);
  auto starsAre = [&](int good) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(hud.stars[i]->url(), i < good ? hud.goodstarUrl : hud.badstarUrl) << "star " << i + 1;
  };
  hud.ShowStart(2);
  starsAre(2);
  EXPECT_TRUE(In(hud.boodExpression, hud.Expression->url()));
  EXPECT_TRUE(In(hud.foodIcon, hud.Food->url()));
  const std::string food = hud.Food->url();
  // On a bubble that already shows a rating, a 5 changes only the face: the two good stars and the
  // dish stay from the earlier call.
  hud.ShowStart(5);
  EXPECT_TRUE(In(hud.goodExpression, hud.Expression->url())) << "happy face";
  starsAre(2);
  EXPECT_EQ(hud.Food->url(), food) << "over the earlier rating";
  const std::string face = hud.Expression->url();
  // A value above five stars leaves both face and stars as they were.
  hud.ShowStart(6);
  EXPECT_EQ(hud.Expression->url(), face);
  starsAre(2);
  // Zero does redraw the row, with all five stars bad, and brings back a face from the unhappy
  // list.
  hud.ShowStart(0);
  starsAre(0);
  EXPECT_TRUE(In(hud.boodExpression, hud.Expression->url()));
  // Every picture a rating may show is in the package.
  for (const auto* urls : {&hud.foodIcon, &hud.goodExpression, &hud.boodExpression})
    for (const std::string& url : *urls) EXPECT_TRUE(fgui::UIPackage::GetItemByURL(url)) << url;
  EXPECT_TRUE(fgui::UIPackage::GetItemByURL(hud.goodstarUrl));
  EXPECT_TRUE(fgui::UIPackage::GetItemByURL(hud.badstarUrl));
}

TEST_F(ResidentTest, BounceSwitchesTheAnimatorOnForTwoSeconds) {
  MakeRest(false);
  Resident* home = MakeResidents({"楼A"})[0];
  engine::Animator* anim = home->GetNode()->GetComponent<engine::Animator>();
  ASSERT_TRUE(anim && anim->Controller());
  EXPECT_FALSE(anim->Enabled()) << "off until a bounce";
  EXPECT_EQ(anim->CullingMode(), engine::AnimatorCullingMode::CullCompletely);
  home->Duang();
  EXPECT_TRUE(anim->Enabled());
  EXPECT_EQ(anim->CullingMode(), engine::AnimatorCullingMode::AlwaysAnimate);
  // The animator needs a frame to enter the state after it is switched on.
  Frame();
  EXPECT_TRUE(anim->IsInState("Duang"));
  // With the frame above this stays just short of 2 s; the next 0.2 s goes past it.
  RunFor(1.85f);
  EXPECT_TRUE(anim->Enabled());
  RunFor(0.2f);
  EXPECT_FALSE(anim->Enabled());
  EXPECT_EQ(anim->CullingMode(), engine::AnimatorCullingMode::CullCompletely);
  // A picked coin bounces its building.
  home->AddTippingCoin(Money(1));
  // The tap has to find a coin, which is why one is added first; picking it is what sets off the
  // bounce.
  home->TouchBuilding();
  EXPECT_TRUE(anim->Enabled());
  // The resident rested between the bounces; this one is timed as the first.
  RunFor(1.85f);
  EXPECT_TRUE(anim->Enabled());
  RunFor(0.2f);
  EXPECT_FALSE(anim->Enabled());
}

TEST_F(ResidentTest, OlderBubbleShowsBadThenGoodStarsAndHidesAfterItsTime) {
  engine::Random::Global().Seed(3u);
  engine::Node* root = Make("OnHead");
  // Makes a switcher whose numbered children are registered in order, so ActiveIndex matches the
  // number in the child's name.
  auto switcher = [&](const char* name, int children) {
    engine::Node* s = Make(name, root);
    auto* w = s->AddComponent<SimpleUI_Kv::WidgetSwitcher>();
    for (int i = 0; i < children; ++i) w->transforms.emplace_back(Make(std::string(name) + std::to_string(i), s));
    return w;
  };
  auto* onHead = root->AddComponent<ResidentOnHead>();
  onHead->Pack = switcher("Pack", 3);
  onHead->PersonlGood = switcher("Good", 4);
  onHead->PersonlBad = switcher("Bad", 4);
  onHead->star = Make("star", root);
  // The component fills goodStar and badStar itself, so it gets a frame after its other fields are
  // set and before they are checked.
  Frame();
  ASSERT_TRUE(onHead->goodStar && onHead->badStar);
  struct Case {
    int good, bad;
    float duration, shownFor;
    bool happy;
  };
  // The first case shows for the 2 s it asks for. The second passes a duration of 0 and is
  // expected to stay for the default 5 s.
  const Case cases[] = {{5, 0, 2, 2, true}, {2, 3, 0, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.good);
    onHead->ShowStar(c.good, c.bad, c.duration);
    Frame();
    EXPECT_TRUE(root->ActiveSelf());
    engine::Node* row = onHead->star.Get();
    // Both cases add up to five stars, so the second also proves that the row is cleared first:
    // otherwise it would hold ten.
    ASSERT_EQ(row->ChildCount(), static_cast<size_t>(c.good + c.bad));
    // Bad stars come first: with 2 good and 3 bad, children 0..2 are bad and 3..4 good.
    for (int i = 0; i < c.good + c.bad; ++i)
      EXPECT_EQ(row->GetChild(i)->Name(), i < c.bad ? "BadStar(Clone)" : "GoodStar(Clone)");
    EXPECT_EQ(onHead->PersonlGood->GetNode()->ActiveSelf(), c.happy);
    EXPECT_EQ(onHead->PersonlBad->GetNode()->ActiveSelf(), !c.happy);
    // A happy rating has one fixed picture, index 0; an unhappy one may show either of the other
    // two.
    const int pack = onHead->Pack->ActiveIndex();
    EXPECT_TRUE(c.happy ? pack == 0 : (pack == 1 || pack == 2)) << pack;
    RunFor(c.shownFor - 0.2f);
    EXPECT_TRUE(root->ActiveSelf());
    RunFor(0.3f);
    EXPECT_FALSE(root->ActiveSelf());
  }
}

}  // namespace

namespace {
// A run without the UI packages (headless, tests): the building still takes its orders and shows
// its income; it only has no bubble and no pop.
TEST_F(ResidentTest, WithoutTheScenePackageTheBuildingWorksWithoutBubbleOrPop) {
  // Must come before the building is made, because the bubble is created during its setup.
  fgui::UIPackage::RemovePackage("SceneUI");
  MakeRest(true);
  engine::LogCapture log;
  Resident* home = MakeResidents({"楼A"})[0];
  // The panel node still exists without the package; only the bubble's contents are absent.
  // ShowStar can therefore still switch the node on and off.
  ASSERT_TRUE(home->expression);
  EXPECT_FALSE(home->hud);
  float income = 0;
  EXPECT_NO_THROW(income = home->ThrowGold(::Quality::Rare));
  EXPECT_FLOAT_EQ(income, 1500);
  EXPECT_EQ(home->GetNode()->Find("CoinUI"), nullptr);
  // With no bubble to fill, the rating must still run its 1 s and leave the panel hidden.
  home->StartCoroutine(home->ShowStar(4, 1.0f));
  RunFor(1.2f);
  EXPECT_FALSE(home->expression->ActiveSelf());
  EXPECT_EQ(log.ErrorCount(), 0u);
}
}  // namespace
