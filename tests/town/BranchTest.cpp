// The branch's bubble and its build and upgrade confirmation through the real Popup package views.
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "foundation/MainPageController.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Renderers.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "tests/town/TownFixture.h"
#include "town/CityManger.h"
#include "town/HudRestPop.h"

namespace {

// Package names are appended directly, so the trailing slash is needed.
const std::string kVestrane = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane/";

class BranchTest : public TownTest {
protected:
  void SetUp() override {
    TownTest::SetUp();
    fgui::UIPackage::ResetReaders();
    for (const char* p : {"CommonResource", "Popup"}) ASSERT_TRUE(fgui::UIPackage::AddPackage(kVestrane + p));
  }
  // The two flags are static and some tests change them. Resetting them here also covers a test
  // that stopped early at a failed ASSERT. Views are disposed before their packages are removed,
  // and the town goes last.
  void TearDown() override {
    MergeGameMain3D::isGame = false;
    MainPageController::ViewClosed = true;
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    fgui::UIPackage::RemoveAllPackages();
    TownTest::TearDown();
  }
  // A branch with the bubble anchor, four level models and a particle effect under it.
  Rest* AddFullRest(int area, int level) {
    Rest* rest = nullptr;
    engine::Node* n = engine::Node::Create("区域" + std::to_string(area));
    for (const char* child : {"UITarget", "model1", "model2", "model3", "model4", "wangdianchushi"})
      engine::Node::Create(child)->SetParent(n, false);
    particles = engine::Node::Create("fx")->AddComponent<engine::ParticleSystem>();
    particles->GetNode()->SetParent(n, false);
    // The node's name is also the key of its save data, so area 1 keeps its level under "区域1". The
    // level is saved before the Rest is added, so the component starts from it.
    town->GetRestData(n->Name())->SetLevel(level);
    rest = n->AddComponent<Rest>();
    SceneQuery::Instance()->RegisterRest(rest);
    return rest;
  }
  // Gives null while no popup or view exists, so callers assert on it first. The shared pointer
  // keeps the body readable after the popup has closed.
  static std::shared_ptr<Popup::UI_ConstructionAndContracting> Body(Rest* rest) {
    return rest->popup && rest->popup->GetView() ? rest->popup->GetView()->m_n1 : nullptr;
  }
  static void Click(const std::shared_ptr<UiView>& button) { fgui::Cast<fgui::GButton>(button->view)->FireClick(); }
  static void Click(const std::shared_ptr<fgui::GButton>& button) { button->FireClick(); }
  // Steps in frames of 0.02 s. The small margin absorbs float rounding: for 0.2 s, ten steps may
  // add up to slightly less than 0.2, and without it an eleventh would run.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) engine.Step(0.02f);
  }
  // Also false when the branch has no bubble panel yet.
  bool HudShown(Rest* rest) { return rest->HudPanel && rest->HudPanel->ActiveSelf(); }

  engine::ParticleSystem* particles = nullptr;
};

// Price 100 out of 1000 gold: one build leaves 900, level 1 and one enabled branch. A second build
// would be seen as 800 gold or two enabled branches.
TEST_F(BranchTest, BuildConfirmPressedTwiceBuildsOnceThenTheViewClosesAfterItsDelay) {
  AddBuildRow(1, 100);
  // Set before the second row is added, while back() is still the row of area 1.
  town->DataTablesHelper().dataTables.BranchBuilding->back().SignTextDescription = "第一家网点";
  AddBuildRow(2, 100);  // a second build would find a price
  Rest* rest = AddFullRest(1, 0);
  AddRest(2);
  SetGold(1000);
  // Gold is set before this frame because the bubble of an unbuilt branch shows only with more
  // gold than the price.
  engine.Step(0.02f);
  ASSERT_TRUE(rest->_HudRestPop);
  ASSERT_TRUE(HudShown(rest));
  Click(rest->_HudRestPop->btnBuild);  // the bubble opens the build confirmation
  auto body = Body(rest);
  ASSERT_TRUE(body);
  auto root = rest->popup->GetView()->view;
  EXPECT_EQ(root->parent(), fgui::GRoot::inst());
  EXPECT_EQ(body->m_TextTitle->text(), "建造");
  // No branch built yet, out of the two added.
  EXPECT_EQ(body->m_Level->text(), "(0/2)");
  EXPECT_EQ(body->m_TextFire->text(), "第一家网点");
  EXPECT_EQ(body->m_arrow->scaleX(), 0.f);
  EXPECT_EQ(body->m_BtnConstructionAndContracting->m_SigMoney->text(), Calculator::GoldToString(Money(100)));

  // The three clicks come without a frame between them, so the popup must refuse the later ones by
  // itself, not thanks to the view being gone.
  Click(body->m_BtnConstructionAndContracting);
  Click(body->m_BtnConstructionAndContracting);
  Click(body->m_closeButton);
  EXPECT_EQ(TownWallet::Gold(), Money(900));
  EXPECT_EQ(rest->GetLevel(), 1);
  EXPECT_EQ(CityManger::Instance()->LstEnableRest.size(), 1u);
  // The controller page changes at the press, while disposal waits: the view is still alive after
  // 0.2 s and gone after 0.4 s.
  EXPECT_EQ(rest->popup->GetView()->m_c1->selectedIndex(), 1);
  Run(0.2f);
  EXPECT_FALSE(root->IsDisposed());
  Run(0.2f);
  EXPECT_TRUE(root->IsDisposed());
  // The build replaced the bubble by the upgrade bubble and showed the first model.
  ASSERT_TRUE(rest->_HudRestPop);
  EXPECT_EQ(rest->_HudRestPop->popImg->url(), HudRestPop::kUpgradeIcon);
  EXPECT_TRUE(rest->GetNode()->Find("model1")->ActiveSelf());
  EXPECT_FALSE(rest->GetNode()->Find("wangdianchushi")->ActiveSelf());
  EXPECT_EQ(particles->PlayCount(), 1);
}

// One confirm attempt. The expected gold and level afterwards are worked out from these fields,
// and a successful confirm leaves the message empty.
struct ConfirmCase {
  const char* name;
  bool upgrade;
  int level;      // saved level before the confirm
  // Whether area 1 has a build price. The upgrade cases keep that row; the one without an upgrade
  // row gets there through level 7.
  bool rowPresent;
  long gold;
  bool succeeds;
  const char* message;
};

// Both prices are 100 here, as an upgrade costs 100 times the current level of 1. So 99 gold must
// fail with nothing taken, and 100 must succeed and leave 0.
TEST_F(BranchTest, FailedConfirmKeepsThePopupWithItsMessageAndNoRowIsNeverPaid) {
  const ConfirmCase cases[] = {
      {"build short of gold", false, 0, true, 99, false, "建造失败"},
      {"build at equal gold", false, 0, true, 100, true, ""},
      {"build without a row", false, 0, false, 1000, false, "建造失败"},
      {"upgrade short of gold", true, 1, true, 99, false, "升级失败"},
      {"upgrade at equal gold", true, 1, true, 100, true, ""},
      {"upgrade without a row", true, 7, true, 1000, false, "升级失败"},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, so each case tears it down and builds it
    // again for a fresh wallet and save. The calls stay paired with the framework's own first
    // SetUp and last TearDown.
    TearDown();
    SetUp();
    if (c.rowPresent) AddBuildRow(1, 100);
    Rest* rest = AddFullRest(1, c.level);
    // Above the level of 7 in the last case, so that the level limit does not refuse that upgrade
    // before the missing price row can.
    rest->maxRestLevel = 9;
    engine.Step(0.02f);
    SetGold(c.gold);
    // Opened directly, since the bubble is hidden in cases such as 99 gold.
    c.upgrade ? rest->UpgradePopup() : rest->BuildPopup();
    auto body = Body(rest);
    ASSERT_TRUE(body);
    auto root = rest->popup->GetView()->view;
    Click(body->m_BtnConstructionAndContracting);
    // The successful cases start with exactly the price, hence 0 afterwards.
    EXPECT_EQ(TownWallet::Gold(), c.succeeds ? Money(0) : Money(c.gold));
    EXPECT_EQ(rest->GetLevel(), c.succeeds ? c.level + 1 : c.level);
    EXPECT_EQ(rest->popup->Message(), c.message);
    // Longer than the closing delay, so a view still alive now was never told to close.
    Run(0.5f);
    EXPECT_EQ(root->IsDisposed(), c.succeeds);
    if (c.succeeds) continue;
    EXPECT_EQ(body->m_TextFire->text(), c.message);
    EXPECT_EQ(rest->popup->GetView()->m_c1->selectedIndex(), 0);
    // The popup stays usable: its close button still closes it.
    Click(body->m_closeButton);
    Run(0.4f);
    EXPECT_TRUE(root->IsDisposed());
  }
}

// The popup lives on the UI root, which outlives the level: its confirm must not reach a branch
// that is gone.
TEST_F(BranchTest, ConfirmAfterTheBranchIsGoneDoesNothing) {
  for (bool upgrade : {false, true}) {
    SCOPED_TRACE(upgrade ? "upgrade" : "build");
    TearDown();
    SetUp();
    AddBuildRow(1, 100);
    Rest* rest = AddFullRest(1, upgrade ? 1 : 0);
    engine.Step(0.02f);
    SetGold(1000);
    upgrade ? rest->UpgradePopup() : rest->BuildPopup();
    // The branch is about to be destroyed, so its popup is held here; from then on rest must not
    // be used.
    std::shared_ptr<RestConfirmPopup> popup = rest->popup;
    auto body = Body(rest);
    ASSERT_TRUE(body);
    engine.DestroyImmediate(rest->GetNode());
    // Created right before the tap, so the captured text comes from the tap and not from the
    // setup.
    engine::LogCapture log;
    Click(body->m_BtnConstructionAndContracting);
    EXPECT_EQ(TownWallet::Gold(), Money(1000));
    EXPECT_EQ(popup->Message(), upgrade ? "升级失败" : "建造失败");
    EXPECT_TRUE(log.Contains("网点已不在")) << "the tap says why it did nothing";
    Click(body->m_closeButton);
    Run(0.4f);
    EXPECT_TRUE(popup->GetView()->view->IsDisposed());
  }
}

// Building is the first step only: a built branch is never charged or reset by it, whoever asks.
TEST_F(BranchTest, BuildingABuiltBranchDoesNothingFromEveryCaller) {
  // Both areas have a price and the gold covers it, so a refusal can come only from the branch
  // being built already. Level 3 makes a reset to 1 visible.
  AddBuildRow(1, 500);
  AddBuildRow(2, 500);
  Rest* rest = AddFullRest(1, 3);
  AddRest(2);
  rest->maxRestLevel = 5;
  engine.Step(0.02f);
  SetGold(10000);
  // Run after each refused attempt: gold, level and the number of enabled branches must all stay
  // as they were.
  auto unchanged = [&] {
    EXPECT_EQ(TownWallet::Gold(), Money(10000));
    EXPECT_EQ(rest->GetLevel(), 3);
    EXPECT_EQ(CityManger::Instance()->LstEnableRest.size(), 1u);
  };
  engine::LogCapture log;
  EXPECT_FALSE(rest->BuildRest());
  unchanged();
  EXPECT_TRUE(log.Contains("区域1已建造"));
  // BuildPopup opens even on a built branch; the refusal comes at the confirm.
  rest->BuildPopup();  // a popup opened on it anyway
  ASSERT_TRUE(Body(rest));
  Click(Body(rest)->m_BtnConstructionAndContracting);
  unchanged();
  EXPECT_EQ(rest->popup->Message(), "建造失败");
  // The town's own build takes the first unbuilt branch, not this one.
  EXPECT_TRUE(CityManger::Instance()->RestBuild());
  // Area 2 was built instead, so the enabled list grows to two while this branch keeps its level.
  EXPECT_EQ(rest->GetLevel(), 3);
  EXPECT_EQ(CityManger::Instance()->LstEnableRest.size(), 2u);
}

TEST_F(BranchTest, UpgradePopupShowsLevelsAndPriceAndTheModelWaitsForThePageToClose) {
  Rest* rest = AddFullRest(1, 1);
  engine.Step(0.02f);
  // The "Lv5" checked below comes from this limit.
  ASSERT_EQ(rest->maxRestLevel, 5);
  SetGold(100);
  Click(rest->_HudRestPop->btnBuild);  // a built branch's bubble opens the upgrade
  auto body = Body(rest);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->m_Level->text(), "Lv1/Lv5");
  EXPECT_EQ(body->m_BtnConstructionAndContracting->m_Switcher->url(), Rest::kUpgradeSwitcherIcon);
  EXPECT_EQ(body->m_BtnConstructionAndContracting->m_SigMoney->text(), Calculator::GoldToString(Money(100)));
  // With the page marked as open, the level rises at once but the new model and its effect are
  // held back. Half a second of frames changes nothing; the first frame after the flag returns
  // shows model2 and plays the effect once.
  MainPageController::ViewClosed = false;
  Click(body->m_BtnConstructionAndContracting);
  EXPECT_EQ(rest->GetLevel(), 2);
  Run(0.5f);
  for (const char* m : {"model1", "model2", "model3", "model4"}) EXPECT_FALSE(rest->GetNode()->Find(m)->ActiveSelf()) << m;
  EXPECT_EQ(particles->PlayCount(), 0);
  MainPageController::ViewClosed = true;
  engine.Step(0.02f);
  EXPECT_TRUE(rest->GetNode()->Find("model2")->ActiveSelf());
  EXPECT_EQ(particles->PlayCount(), 1);
}

// One state of the branch and whether its bubble must show.
struct BubbleCase {
  const char* name;
  int level;
  long gold;
  bool inGame;
  bool shown;
};

// The two comparisons differ at the edge: an unbuilt branch needs more than the price (100 hides,
// 101 shows), while a built one needs just the price (99 hides, 100 shows). At the last level no
// amount of gold shows it.
TEST_F(BranchTest, BubbleShowsExactlyWhenTheBranchCanBeBuiltOrUpgraded) {
  // Build price 100 for the first branch; upgrade price 100 × level; last level 5.
  const BubbleCase cases[] = {
      {"unbuilt, gold equal to the price", 0, 100, false, false},
      {"unbuilt, gold above the price", 0, 101, false, true},
      {"unbuilt, during the mini-game", 0, 101, true, false},
      {"built, gold equal to the upgrade price", 1, 100, false, true},
      {"built, gold below the upgrade price", 1, 99, false, false},
      {"built, during the mini-game", 1, 100, true, false},
      {"last level", 5, 100000, false, false},
  };
  for (const BubbleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddBuildRow(1, 100);
    Rest* rest = AddFullRest(1, c.level);
    SetGold(c.gold);
    // This frame runs outside the mini-game, so the bubble exists before the flag is set; the next
    // frame must then hide it.
    engine.Step(0.02f);
    MergeGameMain3D::isGame = c.inGame;
    engine.Step(0.02f);
    EXPECT_EQ(HudShown(rest), c.shown);
  }
}

TEST_F(BranchTest, BubbleMadeDuringTheMiniGameBindsNoTapAndLevelFourHidesTheAnchor) {
  // Set before the branch is added, so the bubble is created during the mini-game: it exists, but
  // its button has no click handler.
  MergeGameMain3D::isGame = true;
  Rest* rest = AddFullRest(1, 1);
  engine.Step(0.02f);
  ASSERT_TRUE(rest->_HudRestPop);
  EXPECT_TRUE(rest->_HudRestPop->btnBuild->view->onClick.isEmpty());
  MergeGameMain3D::isGame = false;
  SetGold(100000);
  engine::Node* anchor = rest->GetNode()->Find("UITarget");
  EXPECT_TRUE(rest->LevelUp(true));  // to 2
  EXPECT_TRUE(rest->LevelUp(true));  // to 3
  EXPECT_TRUE(anchor->ActiveSelf());
  EXPECT_TRUE(rest->LevelUp(true));  // to 4
  EXPECT_FALSE(anchor->ActiveSelf());
}

}  // namespace
