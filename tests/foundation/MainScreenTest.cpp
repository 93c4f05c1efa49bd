// The main screen of a loaded level: its pages, the switch and close buttons, the guide, the mini-game
// entry, the gift box and the statics the other parts of the game reach it by.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "BootWorld.h"
#include "data/Calculator.h"
#include "features/NewGuideController.h"
#include "features/RefractionMove.h"
#include "foundation/MainPageController.h"
#include "foundation/ScenePlace.h"
#include "foundation/TopNavController.h"
#include "foundation/ui/UiPackageManager.h"
#include "merge_game/SyntheticInterface.h"
#include "platform/core/Log.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UI.h"
#include "delivery/DeliveryPageController.h"
#include "headquarters/CompanyPageController.h"
#include "town/CityManegePageController.h"
#include "town/SceneFocusController.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"
#include "views/SyntheticTakeout/UI_SyntheticInterface.h"

namespace {

// Each test gets its own BootWorld and a fully loaded level. The fixture keeps a strong reference
// to the widget, which a test must release when it wants the screen's statics to read as null.
class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override { Boot(true); }

  // A fresh level; guideDone marks the first-run guide as read beforehand.
  void Boot(bool guideDone) {
    // The flags are set before the boot scene opens, because the main screen decides on the guide
    // while it is being made.
    GlobalData& global = GlobalDataManager::GlobalData();
    global.IsNewGuide_1 = global.IsNewGuide_2 = guideDone;
    world.OpenBootScene();
    ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
    world.Run(0.5f);
    main = MainPageController::Instance();
    ASSERT_TRUE(main);
    // The static is a weak reference, so it is locked once and the result kept for the test.
    w = MainPageController::maintableWidget.lock();
    ASSERT_TRUE(w);
  }
  // A new main screen on a new main panel, as a level load makes one.
  void RemakeMainScreen() {
    // The old widget's strong reference goes before its panel does. Afterwards both members are
    // read again, since the old pointers belong to a destroyed screen.
    w.reset();
    world.engine.DestroyImmediate(UiPackageManager::Instance()->FUI());
    UiPackageManager::Instance()->LoadFUI();
    world.Run(0.1f);
    main = MainPageController::Instance();
    w = MainPageController::maintableWidget.lock();
  }
  int Page() const { return MainPageController::GetMainPage()->selectedIndex(); }
  // An ASSERT in a helper ends only the helper: after a failed click the test itself goes on, with
  // the failure recorded.
  static void Click(const std::string& path) { ASSERT_TRUE(fgui::ClickByPath(path)) << path; }
  // Gives null both for a missing view and for one whose root is not a button, so callers need a
  // single check.
  static std::shared_ptr<fgui::GButton> Button(const std::shared_ptr<UiView>& v) {
    return v ? std::dynamic_pointer_cast<fgui::GButton>(v->view) : nullptr;
  }

  BootWorld world{"mainscreen"};
  MainPageController* main = nullptr;
  std::shared_ptr<MainPage::UI_MainTabWidget> w;
};

}  // namespace

TEST_F(MainScreen, PageZeroShowsNoWindowSoTheTownTakesTheTapsAroundTheButtons) {
  EXPECT_EQ(Page(), 0);
  EXPECT_TRUE(MainPageController::ViewClosed);
  const std::vector<std::shared_ptr<fgui::GComponent>> windows = {
      w->m_DeliveryMenPersonal->view, w->m_CompanyRoomManage->view, w->m_TownBuildManage->view,
      w->m_SyntheticInterface, w->m_DynamicOverlay, w->m_DynamicOn};
  for (const auto& win : windows) EXPECT_FALSE(win->internalVisible()) << win->Name();
  // The middle of the screen, both sides and the band above the buttons reach the scene.
  for (auto [x, y] : {std::pair{540.f, 960.f}, {300.f, 700.f}, {760.f, 1200.f}, {540.f, 520.f}, {540.f, 1400.f}})
    EXPECT_EQ(fgui::HitPathAt(x, y), "") << x << "," << y;
  Click("MainTabWidget/BtnSwitchHRManagement");
  EXPECT_TRUE(w->m_DeliveryMenPersonal->view->internalVisible());
  EXPECT_FALSE(w->m_TownBuildManage->view->internalVisible());
}

// The steps run on one screen in a row, so each starts from the page the one before it left open.
// That makes the second press of the same button a close, and a press of another button a direct
// move with no stop at page 0.
TEST_F(MainScreen, SwitchButtonsOpenMoveBetweenAndClosePages) {
  struct Step {
    const char* button;
    int page;
    bool closed;
  };
  const Step steps[] = {
      {"BtnSwitchHRManagement", 1, false},      {"BtnSwitchHRManagement", 0, true},  // the open page's button closes it
      {"BtnSwitchHRManagement", 1, false},      {"BtnSwitchCompanyMangement", 2, false},  // page to page
      {"BtnSwitchTownMangement", 3, false},     {"BtnSwitchTownMangement", 0, true},
      {"BtnSwitchCompanyMangement", 2, false},
  };
  for (const Step& s : steps) {
    Click(std::string("MainTabWidget/") + s.button);
    EXPECT_EQ(Page(), s.page) << s.button;
    // The controller's page and the screen's own index are kept separately and must agree after
    // each press.
    EXPECT_EQ(main->currentTabIndex, s.page) << s.button;
    EXPECT_EQ(MainPageController::ViewClosed, s.closed) << s.button;
  }
}

// The page components live on the main screen's node and are present before their page is first
// opened. If one is destroyed, opening its page adds it again and ties it to the same window.
TEST_F(MainScreen, PagesAreThereFromTheStartAndARemovedOneComesBackWithItsWindow) {
  auto* riders = main->GetNode()->GetComponent<DeliveryPageController>();
  ASSERT_TRUE(riders);
  EXPECT_EQ(riders->windowframe, w->m_DeliveryMenPersonal);
  auto* rooms = main->GetNode()->GetComponent<CompanyPageController>();
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->windowframe, w->m_CompanyRoomManage->m_frame);
  world.engine.DestroyImmediate(rooms);
  Click("MainTabWidget/BtnSwitchCompanyMangement");
  rooms = main->GetNode()->GetComponent<CompanyPageController>();
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->windowframe, w->m_CompanyRoomManage->m_frame);
  // Goes back to page 0 first, so the town button below opens its page from home.
  main->BtnCloseHandler();

  auto* page = main->GetNode()->GetComponent<CityManegePageController>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->windowframe, w->m_TownBuildManage->m_windowframe);
  world.engine.DestroyImmediate(page);
  Click("MainTabWidget/BtnSwitchTownMangement");
  page = main->GetNode()->GetComponent<CityManegePageController>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->windowframe, w->m_TownBuildManage->m_windowframe);
  // The main screen keeps its own reference to the page, which has to follow the new component and
  // not the destroyed one.
  EXPECT_EQ(main->cityManegePageController.Get(), page);
  // One more close and open: a page whose component is still there must not get a second one.
  Click("MainTabWidget/BtnSwitchTownMangement");
  Click("MainTabWidget/BtnSwitchTownMangement");
  EXPECT_EQ(main->GetNode()->GetComponents<CityManegePageController>().size(), 1u);
}

TEST_F(MainScreen, RemovedMiniGameBarIsAddedAgainWithItsViewNextTime) {
  // Sets page 5 directly and runs the switch handler, which skips the entrance popup and its
  // delays.
  auto open = [&] {
    MainPageController::GetMainPage()->SetSelectedIndex(5);
    main->OnClickBtnSwitch();
  };
  open();
  auto* bar = main->GetNode()->GetComponent<SyntheticInterface>();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->_frame);
  // The bar is tied to the view already inside the widget, so adding it a second time must find
  // the same view and not create another.
  EXPECT_EQ(bar->_frame->view, w->m_SyntheticInterface);
  EXPECT_FALSE(MainPageController::refectMove->bShow) << "no gift box over the mini-game";
  main->BtnCloseHandler();
  world.engine.DestroyImmediate(bar);
  open();
  bar = main->GetNode()->GetComponent<SyntheticInterface>();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->_frame->view, w->m_SyntheticInterface);
  EXPECT_EQ(main->GetNode()->GetComponents<SyntheticInterface>().size(), 1u);
}

TEST_F(MainScreen, CloseGoesHomeAndRunsTheTownSwitchOnlyForAPendingBuilding) {
  auto townButton = Button(w->m_Switch->m_BtnTown);
  ASSERT_TRUE(townButton);
  int fired = 0;
  // Counts clicks on the town button itself, because closing fires that button when a building
  // waits for the camera.
  townButton->onClick.Add([&] { ++fired; });
  for (bool pending : {false, true}) {
    fired = 0;
    Click("MainTabWidget/BtnSwitchTownMangement");
    ASSERT_EQ(Page(), 3);
    auto& queue = SceneFocusController::Instance()->_buildings;
    // The queue is emptied in both rounds, so only the pending round has a building in it, the
    // first restaurant area. Without one the close must leave the town button alone.
    queue.clear();
    if (pending) queue.emplace_back(SceneQuery::Instance()->Rests().front().Get());
    main->BtnCloseHandler();
    EXPECT_EQ(fired, pending ? 1 : 0) << pending;
    EXPECT_TRUE(queue.empty()) << "the camera went to the pending building";
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(main->currentTabIndex, 0);
    EXPECT_TRUE(MainPageController::ViewClosed);
    EXPECT_TRUE(main->topNav->view->visible()) << "the top bar is back once the camera is in the town";
  }
  // The close buttons of the three windows run the same handler.
  Click("MainTabWidget/BtnSwitchHRManagement");
  Click("MainTabWidget/DelvieryWindowframe/x");
  EXPECT_EQ(Page(), 0);
}

// The guide is added when either flag is missing, and only the last of the four combinations goes
// without it. Each case needs a new main screen, as the choice is made when the screen is built.
TEST_F(MainScreen, GuideRunsUnlessBothFlagsAreSet) {
  struct Case {
    bool first, second, guide;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
    GlobalData& global = GlobalDataManager::GlobalData();
    global.IsNewGuide_1 = c.first;
    global.IsNewGuide_2 = c.second;
    RemakeMainScreen();
    ASSERT_TRUE(main && w);
    auto* guide = main->GetNode()->GetComponent<NewGuideController>();
    EXPECT_EQ(guide != nullptr, c.guide) << c.first << c.second;
    if (guide) {
      // The guide works on parts of the main widget, the dialog box and the task button, rather
      // than on views of its own. Without a guide the same dialog box is hidden and m_n38 is
      // disposed.
      ASSERT_TRUE(guide->View);
      EXPECT_EQ(guide->View->view, w->m_DialogBox);
      EXPECT_EQ(guide->TaskBtn, w->m_MainLine);
      EXPECT_FALSE(w->m_n38->IsDisposed());
    } else {
      EXPECT_FALSE(w->m_DialogBox->visible());
      EXPECT_TRUE(w->m_n38->IsDisposed());
    }
  }
}

TEST_F(MainScreen, StaticsOfAScreenThatIsGoneReadAsNullAndDoNothing) {
  world.engine.DestroyImmediate(UiPackageManager::Instance()->FUI());
  // The fixture's reference is released as well; held any longer, it would keep the widget alive
  // and the weak static would still lock.
  w.reset();
  world.engine.Step(0.02f);
  EXPECT_FALSE(MainPageController::maintableWidget);
  EXPECT_FALSE(MainPageController::GetMainPage());
  EXPECT_FALSE(MainPageController::GiftBox);
  EXPECT_FALSE(MainPageController::refectMove);
  EXPECT_FALSE(MainPageController::Instance());
  MainPageController::ShowGiftBox(true);  // nothing to show
  // A company tap asks for the headquarters through the widget: nothing happens without one.
  Company::Instance()->TouchBuilding();
  UiPackageManager::Instance()->LoadFUI();
  world.Run(0.1f);
  ASSERT_TRUE(MainPageController::maintableWidget);
  // The static must point at the UI of the new panel, so a leftover from the destroyed screen
  // would not pass.
  EXPECT_EQ(MainPageController::maintableWidget.lock()->view, UiPackageManager::Instance()->FUI()->GetComponent<fgui::UIPanel>()->ui());
  EXPECT_TRUE(MainPageController::GiftBox);
}

TEST_F(MainScreen, BombLabelsWaitForTheMiniGameBar) {
  // Both calls come before the bar exists and must return without touching a label.
  main->ClearText();  // no bar yet: nothing to write, nothing breaks
  main->ChangeAreaText();
  EXPECT_FALSE(main->syntheticInterface);
  MainPageController::GetMainPage()->SetSelectedIndex(5);
  main->OnClickBtnSwitch();
  ASSERT_TRUE(main->syntheticInterface);
  auto range = main->syntheticInterface->m_BtnRange->m_n4, colour = main->syntheticInterface->m_BtnColorBomb->m_n4;
  // A cleared label holds a single space, not an empty text. From here each change writes only its
  // own label, so the other must still hold the space.
  main->ClearText();
  EXPECT_EQ(range->text(), " ");
  EXPECT_EQ(colour->text(), " ");
  main->ChangeColorText();
  EXPECT_EQ(colour->text(), "使用中");
  EXPECT_EQ(range->text(), " ");
  main->ClearText();
  main->ChangeAreaText();
  EXPECT_EQ(range->text(), "使用中");
  EXPECT_EQ(colour->text(), " ");
}

// The popup waits a moment before it closes, so a second press can still reach its button. Both
// presses together must lead to one start. The page passes through 4 on the way to 5, and the gift
// box stays away from the first of these on.
TEST_F(MainScreen, EntranceStartsTheMiniGameOnceWhenEnterIsPressedTwice) {
  engine::LogCapture log;
  Click("MainTabWidget/BtnEntrance");
  const std::string enter = "InteractionPopup/Popup/BtnInteraction";
  Click(enter);
  world.Run(0.1f);
  Click(enter);  // during the closing delay
  world.Run(0.3f);
  EXPECT_EQ(Page(), 4) << "passing into the mini-game";
  EXPECT_FALSE(MainPageController::refectMove->bShow);
  EXPECT_FALSE(fgui::ClickByPath(enter)) << "the popup is gone";
  world.Run(1.0f);
  EXPECT_EQ(Page(), 5);
  EXPECT_TRUE(MergeGameMain3D::IsActive());
  EXPECT_TRUE(main->GetNode()->GetComponent<SyntheticInterface>());
  EXPECT_FALSE(MainPageController::ViewClosed);
  EXPECT_FALSE(MainPageController::refectMove->bShow);
  EXPECT_EQ(log.Count("Main screen: mini-game started"), 1u);
  // Entering again while the game runs must neither leave page 5 nor log a second start, even
  // after the passage time has gone by.
  main->MergeGameHandle();  // an entry while the game is on
  world.Run(1.2f);
  EXPECT_EQ(Page(), 5);
  EXPECT_EQ(log.Count("Main screen: mini-game started"), 1u);
}

TEST_F(MainScreen, EntranceCloseLeavesThePageAlone) {
  Click("MainTabWidget/BtnEntrance");
  Click("InteractionPopup/Popup/x");
  // The popup is still there to be clicked while it closes, but the first press has already
  // decided the outcome.
  Click("InteractionPopup/Popup/BtnInteraction");  // the close came first
  engine::LogCapture log;
  // Longer than the 1.4 s that the entry test above needs to reach page 5, so a late start would
  // be seen.
  world.Run(1.5f);
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(log.Count("Main screen: mini-game started"), 0u);
}

TEST_F(MainScreen, WithoutAMiniGameTheEntryGoesBackToTheTown) {
  // Clearing the instance leaves the entry with no game to start. Page 4 still appears at once,
  // and the way back to page 0 brings the gift box with it.
  MergeGameMain3D::_instance = nullptr;
  main->MergeGameHandle();
  EXPECT_EQ(Page(), 4);
  world.Run(1.2f);
  EXPECT_EQ(Page(), 0);
  EXPECT_TRUE(MainPageController::refectMove->bShow);
}

TEST_F(MainScreen, GiftBoxTapPaysAThirdOfTheLevelsOrdersPlusTwoWithTheEffect) {
  Company* company = Company::Instance();
  const int level = company->PlayerLevel();
  const auto before = company->OrderCount();
  // The third is cut to a whole number before the 2 is added: 100 points would give 33 + 2 = 35.
  const int expected = static_cast<int>(Calculator::GetExpByLevel(level) / 3.0f) + 2;
  // Makes sure the third is not zero at this level; otherwise a payment of the fixed 2 alone would
  // pass unnoticed.
  ASSERT_GT(expected, 2);
  // Counted before the tap, because the effect is appended as the last child and is then found at
  // exactly this index.
  const int children = w->view->numChildren();
  Click("MainTabWidget/ExperienceGiftBox");
  EXPECT_EQ(company->OrderCount(), before + expected);
  EXPECT_FALSE(MainPageController::GiftBox->view->visible()) << "the box hides when tapped";
  EXPECT_EQ(MainPageController::refectMove->life, 0.f);
  ASSERT_EQ(w->view->numChildren(), children + 1);
  auto effect = w->view->GetChildAt(children);
  ASSERT_TRUE(effect->packageItem());
  EXPECT_EQ(effect->packageItem()->name(), "Experience") << "the experience effect is on the widget";
  world.Run(2.0f);
  EXPECT_TRUE(effect->IsDisposed());
  EXPECT_FALSE(MainPageController::GiftBox->view->visible()) << "hidden for the rest of the cycle";
}

TEST_F(MainScreen, BubblesAreHitThroughTheCameraOfThePlaceShown) {
  SceneHelper& scenes = *SceneHelper::Instance();
  // The hit-test camera is a static of the UI library, so it has to move along with each change of
  // place. If it stayed behind, bubbles in the other place would be hit through the wrong camera.
  EXPECT_EQ(fgui::StageCamera::hitTestCamera(), scenes.GetScene(ScenePlace::SP_City)->mainCamera.Get());
  scenes.ShowCamera(ScenePlace::SP_Comany);
  ASSERT_TRUE(scenes.GetScene(ScenePlace::SP_Comany)->mainCamera);
  EXPECT_EQ(fgui::StageCamera::hitTestCamera(), scenes.GetScene(ScenePlace::SP_Comany)->mainCamera.Get());
  scenes.ShowCamera(ScenePlace::SP_City);
  EXPECT_EQ(fgui::StageCamera::hitTestCamera(), scenes.GetScene(ScenePlace::SP_City)->mainCamera.Get());
}

// Uses its own BootWorld instead of the fixture, whose SetUp marks the guide as read before the
// level loads.
TEST(MainScreenGuide, FirstRunGuideTypesWaitsForTapsAndEndsAtTheTaskButton) {
  BootWorld world("guide");
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.2f);
  auto* main = MainPageController::Instance();
  ASSERT_TRUE(main);
  auto* guide = main->GetNode()->GetComponent<NewGuideController>();
  ASSERT_TRUE(guide);
  auto w = MainPageController::maintableWidget.lock();
  GlobalData& global = GlobalDataManager::GlobalData();
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/DialogBox"));  // while typing: nothing
  EXPECT_FALSE(global.IsNewGuide_1);
  // The stage index moves on by itself once the greeting is typed out; the tap that follows is
  // what sets the first flag.
  ASSERT_TRUE(world.RunUntil([&] { return guide->stagetIndex == 1; }, 5));
  EXPECT_NE(guide->m_Text->text().find(NewGuideController::kGreeting), std::string::npos);
  world.Run(0.4f);
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/DialogBox"));
  EXPECT_TRUE(global.IsNewGuide_1);
  ASSERT_TRUE(world.RunUntil([&] { return guide->stagetIndex == 3; }, 5));
  EXPECT_EQ(guide->m_Text->text(), "      完成左下角的[color=#0033ff]任务[/color]，就可以轻松把公司发展壮大。加油！");
  world.Run(0.4f);
  // The button's place among the children is noted before the tap, because the guide moves it to
  // the front and must put it back at the end.
  const int taskPlace = w->view->GetChildIndex(w->m_MainLine);
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/DialogBox"));
  EXPECT_EQ(guide->stagetIndex, 4);
  // Later children are drawn over earlier ones, so the last index means the task button lies above
  // everything else in the widget.
  EXPECT_EQ(w->view->GetChildIndex(w->m_MainLine), w->view->numChildren() - 1) << "the task button in front";
  EXPECT_TRUE(guide->x) << "the click effect on the task button";
  // Ends the guide by a direct call. This sets the second flag, and with both set the next main
  // screen comes up without a guide.
  guide->PostStage2_2();
  EXPECT_TRUE(global.IsNewGuide_2);
  EXPECT_TRUE(w->m_n38->IsDisposed());
  EXPECT_FALSE(guide->x->ActiveSelf());
  EXPECT_EQ(w->view->GetChildIndex(w->m_MainLine), taskPlace);
}

#endif
