// The older canvas cards: prices and counts, when their buttons are usable, what a click does,
// the upgrade cards made per built branch, and the mended placement and missing-row texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/Calculator.h"
#include "platform/assets/Assets.h"
#include "platform/components/CanvasUI.h"
#include "platform/components/GridLayoutGroup.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "tests/town/TownFixture.h"
#include "town/BuildRestCard.h"
#include "town/RestCard.h"
#include "town/RestUpgradeCard.h"
#include "town/SignMerchantCard.h"
#include "town/TownBuildManage.h"
#include "town/TownComponentTypes.h"
#include "town/TownLevelUpCard.h"

namespace {

using Button = engine::CanvasButton;
using Text = engine::CanvasText;

// Fixture for cards assembled by hand. A test makes a card node, adds the named children, adds the
// card component and then steps a frame. The button children are never assigned to the card, so
// their names are what tie them to it.
class CanvasCardTest : public TownTest {
protected:
  // The base comes first because the loader is built on the engine it sets up. The asset root and
  // the component types are in place before any card is loaded from a template.
  void SetUp() override {
    TownTest::SetUp();
    engine::Assets::Global().SetRoot(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets");
    RegisterTownComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
  }
  // Reverse order of SetUp: the loader goes while the engine and the asset store it was given
  // still exist.
  void TearDown() override {
    loader.reset();
    engine::Assets::Global().Clear();
    TownTest::TearDown();
  }
  // A card object with a child of each name carrying a T.
  template <class T>
  engine::Node* Child(engine::Node* card, const std::string& name) {
    engine::Node* n = engine::Node::Create(name);
    n->SetParent(card);
    n->AddComponent<T>();
    return n;
  }
  // Find is dereferenced unchecked, here and in ButtonOf, so the child must already exist under
  // that name.
  Text* TextOf(engine::Node* card, const std::string& name) { return card->Find(name)->GetComponent<Text>(); }
  Button* ButtonOf(engine::Node* card, const std::string& name) { return card->Find(name)->GetComponent<Button>(); }
  void Frame() { engine.Step(0.02f); }

  std::unique_ptr<engine::SceneLoader> loader;
};

// goldOffset counts from the price of 500, so 0 means exactly the price and 1 means one coin more.
struct PriceCase {
  bool rowPresent;
  long goldOffset;
  bool usable;
};

TEST_F(CanvasCardTest, BuildRestCardIsUsableOnlyAboveThePriceAndShowsMaxWithoutOne) {
  // Gold of 500 leaves the button off, 501 turns it on, and 1500 without a price row still shows
  // "Max" with the button off.
  const PriceCase cases[] = {{true, 0, false}, {true, 1, true}, {false, 1000, false}};
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.rowPresent << " offset " << c.goldOffset);
    // The framework has already run SetUp once, so each case tears that world down before building
    // its own. The last world is left for the framework's own TearDown, which keeps the calls
    // paired.
    TearDown();
    SetUp();
    if (c.rowPresent) AddBuildRow(1, 500);
    AddRest(1);
    SetGold(500 + c.goldOffset);
    engine::Node* card = engine::Node::Create("BuildRestCard");
    Child<Button>(card, "Button");
    Child<Text>(card, "Money");
    Child<Text>(card, "Num");
    auto* build = card->AddComponent<BuildRestCard>();
    build->BuildRestMoney = TextOf(card, "Money");
    build->TextRestNum = TextOf(card, "Num");
    Frame();
    EXPECT_EQ(TextOf(card, "Num")->text, "(0/1)");
    EXPECT_EQ(TextOf(card, "Money")->text, c.rowPresent ? Calculator::GoldToString(Money(500)) : "Max");
    EXPECT_EQ(ButtonOf(card, "Button")->interactable, c.usable);
    if (!c.usable) continue;
    // The click builds the only branch, so the count goes from (0/1) to (1/1), no next price is
    // left and the button turns off.
    ButtonOf(card, "Button")->Click();
    Frame();
    EXPECT_EQ(TextOf(card, "Num")->text, "(1/1)");
    EXPECT_EQ(TextOf(card, "Money")->text, "Max");
    EXPECT_FALSE(ButtonOf(card, "Button")->interactable);
  }
}

TEST_F(CanvasCardTest, SignMerchantCardWithNoPriceShowsMax) {
  // The branch is built but has no shops, hence (0/0). The large sum of gold below rules out lack
  // of money as the reason for the disabled button.
  AddRest(1, 1);
  engine::Node* card = engine::Node::Create("SignMerchantCard");
  Child<Button>(card, "Button");
  Child<Text>(card, "Money");
  Child<Text>(card, "Num");
  auto* sign = card->AddComponent<SignMerchantCard>();
  sign->SignMerchantMoney = TextOf(card, "Money");
  sign->TextMerchantNum = TextOf(card, "Num");
  SetGold(1000000);
  Frame();
  EXPECT_EQ(TextOf(card, "Money")->text, "Max");
  EXPECT_EQ(TextOf(card, "Num")->text, "(0/0)");
  EXPECT_FALSE(ButtonOf(card, "Button")->interactable);
}

TEST_F(CanvasCardTest, TownBuildManageGainsACardTheMomentABranchIsBuilt) {
  AddBuildRow(1, 100);
  AddBuildRow(2, 100);
  Rest* first = AddRest(1, 1);
  // Added without a level, this branch is still unbuilt, so the page starts with one card although
  // two branches exist.
  Rest* second = AddRest(2);
  first->maxRestLevel = 5;
  SetGold(100000);
  engine::Node* page = engine::Node::Create("TownBuildManage");
  engine::Node* grid = engine::Node::Create("Content");
  grid->SetParent(page);
  auto* manage = page->AddComponent<TownBuildManage>();
  manage->selfContent = grid->AddComponent<engine::GridLayoutGroup>();
  Frame();
  ASSERT_EQ(grid->ChildCount(), 1u);
  // The card appears during the first frame; a second one lets it fill its texts before they are
  // read.
  Frame();
  auto* card = grid->GetChild(0)->GetComponent<RestUpgradeCard>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->selfRest.Get(), first);
  EXPECT_EQ(TextOf(grid->GetChild(0), "TextRestName")->text, "区域1");
  EXPECT_EQ(TextOf(grid->GetChild(0), "TextRestNum")->text, "(1/5)");

  // No frame is stepped between the build and the count, so the card has to be added within the
  // BuildRest call itself.
  ASSERT_TRUE(second->BuildRest());
  ASSERT_EQ(grid->ChildCount(), 2u);  // at once, not a frame later
  EXPECT_EQ(grid->GetChild(1)->GetComponent<RestUpgradeCard>()->selfRest.Get(), second);

  // The upgrade card's branch button upgrades and remembers the branch for the camera.
  Frame();
  Frame();
  ASSERT_TRUE(ButtonOf(grid->GetChild(0), "UpgradeRest")->interactable);
  ButtonOf(grid->GetChild(0), "UpgradeRest")->Click();
  EXPECT_EQ(first->GetLevel(), 2);
  EXPECT_EQ(SceneQuery::Instance()->LastUpgradeBuilding.Get(), first->GetNode());

  // Without its template a build adds no card and nothing breaks.
  manage->cardPath = "Prefabs/UI/Building/NoSuchCard";
  // The third branch gets its own price row so that its build can succeed. The count staying at 2
  // is then down to the card path alone.
  AddBuildRow(3, 100);
  ASSERT_TRUE(AddRest(3)->BuildRest());
  EXPECT_EQ(grid->ChildCount(), 2u);
}

TEST_F(CanvasCardTest, RestUpgradeCardShowsMaxAtTheLastLevel) {
  Rest* rest = AddRest(1, 5);
  engine::Node* card = engine::Node::Create("Card");
  Child<Button>(card, "UpgradeRest");
  Child<Button>(card, "SigMerchant");
  Child<Text>(card, "Value");
  auto* up = card->AddComponent<RestUpgradeCard>();
  up->UpgradeRestValue = TextOf(card, "Value");
  // The branch is handed over before the first frame, and the card takes its maximum of 5 from it.
  // With plenty of gold, only the level can turn the button off.
  up->Set(rest);
  SetGold(100000);
  Frame();
  EXPECT_EQ(up->maxRestLevel, 5);
  EXPECT_EQ(TextOf(card, "Value")->text, "Max");
  EXPECT_FALSE(ButtonOf(card, "UpgradeRest")->interactable);
  // Called directly, because the disabled button would not show whether the method itself refuses.
  up->UpgradeRest();  // refused with its reason, nothing changes
  EXPECT_EQ(rest->GetLevel(), 5);
}

// The level the branch starts at and the whole upgrade label expected for it.
struct LevelUpCase {
  int level;
  const char* text;
};

TEST_F(CanvasCardTest, TownLevelUpCardShowsRowPricesAndMaxWithoutARow) {
  // The price comes from the row of the current level: 100 at level 1 and 400 at level 4. Level 0
  // has no row, so it reads "Max" despite the gold.
  const LevelUpCase cases[] = {{0, "区域1网点升级 (Max)"}, {1, "区域1网点升级 (100)"}, {4, "区域1网点升级 (400)"}};
  for (const LevelUpCase& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    Rest* rest = AddRest(1, c.level);
    engine::Node* card = engine::Node::Create("Card");
    for (const char* name : {"AreaTitle", "RLUText", "MLUText"}) Child<Text>(card, name);
    for (const char* name : {"BtnRLU", "BtnMLU"}) Child<Button>(card, name);
    card->AddComponent<TownLevelUpCard>()->rest = rest;
    SetGold(100000);
    Frame();
    EXPECT_EQ(TextOf(card, "AreaTitle")->text, "区域1");
    EXPECT_EQ(TextOf(card, "RLUText")->text, c.text);
    EXPECT_EQ(TextOf(card, "MLUText")->text, "区域1商店升级 (Max)");  // no shop rows here
    // Only the level 1 case goes on to click. The upgrade takes the branch to level 2, whose row
    // changes the label from 100 to 200.
    if (c.level != 1) continue;
    ASSERT_TRUE(ButtonOf(card, "BtnRLU")->interactable);
    ButtonOf(card, "BtnRLU")->Click();
    Frame();
    EXPECT_EQ(TextOf(card, "RLUText")->text, "区域1网点升级 (200)");
  }
}

TEST_F(CanvasCardTest, RestCardStandsOneUnitAboveItsBranchAndBuildsIt) {
  AddBuildRow(1, 300);
  Rest* rest = AddRest(1);
  rest->GetNode()->SetPosition({10, 0, 20});
  rest->maxRestLevel = 5;
  SetGold(1000);
  engine::Node* card = engine::Node::Create("RestCard");
  Child<Text>(card, "BtnText");
  Child<Button>(card, "Button");
  Child<Button>(card, "BackGroundForDisable");
  auto* restCard = card->AddComponent<RestCard>();
  restCard->rest = rest;
  // The position is read after several frames and compared with a small tolerance, so only where
  // the card ends up matters. The branch stands at height 0, which puts the card at 1.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_NEAR(card->Position().y, 1, 1e-5);
  EXPECT_NEAR(card->Position().x, 10, 1e-5);
  EXPECT_EQ(TextOf(card, "BtnText")->text, "建造 (300)");
  EXPECT_TRUE(ButtonOf(card, "Button")->interactable);

  // Binding is done by hand, here and again after the build. The second call shows the card that
  // the click had hidden, and the handler count must still be 1, because a second handler would
  // make one click act twice.
  restCard->BindButtonEvent();
  ButtonOf(card, "Button")->Click();
  EXPECT_TRUE(rest->IsUnlock());
  EXPECT_FALSE(card->ActiveSelf());
  restCard->BindButtonEvent();
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_EQ(ButtonOf(card, "Button")->onClick.Count(), 1u);
}

}  // namespace
