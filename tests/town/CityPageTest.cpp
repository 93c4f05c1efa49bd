// The town building page on the real main screen of a loaded "shipin": its build and sign cards, the
// upgrade cards of the built branches, tap and long-press handlers, the camera focus queue and the
// tab button's badge.
#include <gtest/gtest.h>

#include <memory>

#include "data/Calculator.h"
#include "data/GlobalDataManager.h"
#include "foundation/MainPageController.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/UI.h"
#include "tests/foundation/BootWorld.h"
#include "town/CityManegePageController.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/SceneFocusController.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"
#include "views/Top/UI_TopNav.h"

namespace {

class CityPage : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<BootWorld>("city_page");
    // The page on its own: the main widget without the main screen, which would add a page of its own.
    UiPackageManager::Instance()->attachMainPage = [this](engine::Node*,
                                                          std::shared_ptr<MainPage::UI_MainTabWidget> v) {
      widget = v;
      MainPageController::maintableWidget = v;
    };
    world->OpenBootScene();
    ASSERT_TRUE(world->RunUntil([&] { return world->LevelLoaded(); }));
    main = MainPageController::maintableWidget;
    ASSERT_TRUE(main && main->m_TownBuildManage && main->m_TownBuildManage->m_windowframe);
    city = CityManger::Instance();
    ASSERT_TRUE(city && city->LstEnableRest.empty());
    host = world->engine.CreateNode("MainPage");
    focus = host->AddComponent<SceneFocusController>();
    page = host->AddComponent<CityManegePageController>();
    page->windowframe = main->m_TownBuildManage->m_windowframe;
    page->windowframe->m_closeButton->view->onClick.Add([this] { ++closes; });
    world->Run(0.1f);
    ASSERT_TRUE(page->buildRestCard && page->signMerchantCard);
  }
  void TearDown() override {
    UiPackageManager::Instance()->attachMainPage = nullptr;
    widget.reset();
    world.reset();
    MainPageController::maintableWidget = nullptr;
  }

  // Runs past the next refresh of the cards.
  void Refresh() { world->Run(page->DefaultInternal + 0.1f); }
  static std::string Page(const std::shared_ptr<MainPage::UI_BtnBuildAndUpgrade>& btn) {
    return btn->m_button->selectedPage();
  }
  MainPage::UI_RestUpgradeCard Card(int child) const {
    return MainPage::UI_RestUpgradeCard(page->upgradeList->GetChildAt(child)->asCom());
  }
  // A finger held on a UI object for `seconds`, as the gestures see it.
  void Hold(const std::shared_ptr<fgui::GObject>& target, float seconds) {
    fgui::EventContext down;
    down.inputEvent.touchId = 7;
    target->onTouchBegin.Call(down);
    world->Run(seconds);
    fgui::EventContext up;
    up.inputEvent.touchId = 7;
    target->onTouchEnd.Call(up);
  }

  std::unique_ptr<BootWorld> world;
  std::shared_ptr<MainPage::UI_MainTabWidget> main;
  CityManger* city = nullptr;
  std::shared_ptr<MainPage::UI_MainTabWidget> widget;  // the static holds it only weakly
  engine::Node* host = nullptr;
  SceneFocusController* focus = nullptr;
  CityManegePageController* page = nullptr;
  int closes = 0;
};

TEST_F(CityPage, BuildCardFollowsTheGoldAndBuildsTheNextBranchThenClosesThePage) {
  auto& build = *page->buildRestCard;
  auto& sign = *page->signMerchantCard;
  EXPECT_FLOAT_EQ(sign.view->scaleX(), CityManegePageController::kShrunkScale);  // nothing built yet
  int built = 0, all = 0;
  city->UnlockNum(built, all);
  EXPECT_EQ(build.m_Level->text(), "(0/" + std::to_string(all) + ")");
  const Money price = city->NextBuildMoney();
  ASSERT_GT(price.Sign(), 0);

  TownWallet::SetGold(price);  // equal is not enough for the card
  Refresh();
  EXPECT_EQ(Page(build.m_BtnBuild), "disabled");
  EXPECT_FALSE(build.m_BtnBuild->view->touchable());
  EXPECT_EQ(build.m_BtnBuild->m_SigMoney->text(), Calculator::GoldToString(price));

  TownWallet::SetGold(price + Money(1));
  Refresh();
  EXPECT_EQ(Page(build.m_BtnBuild), "up");
  ASSERT_TRUE(build.m_BtnBuild->view->touchable());
  engine::LogCapture log;
  build.m_BtnBuild->view->asButton()->FireClick();
  EXPECT_EQ(log.Count("区域1建造成功"), 1u);
  Rest* first = city->LstEnableRest.empty() ? nullptr : city->LstEnableRest[0].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TownWallet::Gold(), Money(1));
  EXPECT_EQ(closes, 1);
  ASSERT_FALSE(focus->_buildings.empty());
  EXPECT_EQ(focus->_buildings.back().Get(), first);
  world->Run(0.05f);
  EXPECT_FLOAT_EQ(sign.view->scaleX(), 1);  // the first frame after the first build
  EXPECT_TRUE(page->SignedCardKey);
  EXPECT_EQ(page->upgradeList->numItems(), 1);

  // The sign card: strict at the card, the signing itself closes the page and queues the restaurant.
  const Money signPrice = city->NextSignMoney();
  ASSERT_GT(signPrice.Sign(), 0);
  TownWallet::SetGold(signPrice);
  Refresh();
  EXPECT_EQ(Page(sign.m_BtnSigned), "disabled");
  EXPECT_FALSE(sign.m_BtnSigned->view->touchable());
  TownWallet::SetGold(signPrice + Money(1));
  Refresh();
  EXPECT_EQ(Page(sign.m_BtnSigned), "up");
  EXPECT_EQ(sign.m_Title->text(), "餐厅");
  int signedCount = 0, inBuilt = 0;
  city->UnlockMerchantNum(signedCount, inBuilt);
  EXPECT_EQ(sign.m_Level->text(), "(0/" + std::to_string(inBuilt) + ")");
  sign.m_BtnSigned->view->asButton()->FireClick();
  EXPECT_EQ(closes, 2);
  city->UnlockMerchantNum(signedCount, inBuilt);
  EXPECT_EQ(signedCount, 1);
  EXPECT_NE(dynamic_cast<Merchant*>(focus->_buildings.back().Get()), nullptr);
}

TEST_F(CityPage, UpgradeCardsUpgradeTheirBranchAndTheCameraGoesToTheLastOneQueuedWhenThePageCloses) {
  TownWallet::SetGold(Money(1'000'000'000));
  ASSERT_TRUE(city->RestBuild());
  focus->_buildings.clear();
  Refresh();
  ASSERT_GE(page->upgradeList->numChildren(), 1);
  auto card = Card(0);
  Rest* rest = city->LstEnableRest[0].Get();
  EXPECT_EQ(card.m_TextRestName->text(), rest->GetNode()->Name());
  EXPECT_EQ(card.m_TextRestNum->text(), "Lv1/Lv" + std::to_string(rest->maxRestLevel));
  EXPECT_EQ(card.m_title_2->text(), "餐厅");
  EXPECT_EQ(Page(card.m_UpgradeRest), "up");
  // The shop button waits for every restaurant of the area to be signed.
  EXPECT_EQ(Page(card.m_SigMerchant), "disabled");

  engine::LogCapture log;
  card.m_UpgradeRest->view->asButton()->FireClick();
  EXPECT_EQ(rest->GetLevel(), 2);
  TownWallet::SetGold(Money(0));
  card.m_UpgradeRest->view->asButton()->FireClick();  // fails, and is queued all the same
  EXPECT_EQ(rest->GetLevel(), 2);
  EXPECT_EQ(log.Count(rest->GetNode()->Name() + "升级到Lv2"), 1u);
  EXPECT_EQ(log.Count(rest->GetNode()->Name() + "升级失败：金币不足"), 1u);
  ASSERT_EQ(focus->_buildings.size(), 2u);
  EXPECT_EQ(card.m_TextRestNum->text(), "Lv2/Lv" + std::to_string(rest->maxRestLevel));
  EXPECT_EQ(closes, 0);  // the page stays open

  EasyCamera* rig = SceneHelper::MainCamera()->GetNode()->GetComponent<EasyCamera>();
  focus->FocusOnBuilding();
  EXPECT_TRUE(focus->_buildings.empty());
  EXPECT_FLOAT_EQ(rig->dummyCenterPos.x, rest->GetNode()->Position().x);
  EXPECT_FLOAT_EQ(rig->dummyCenterPos.z, rest->GetNode()->Position().z);

  // A card whose branch name leads nowhere does nothing.
  card.m_TextRestName->SetText("区域99");
  card.m_UpgradeRest->view->asButton()->FireClick();
  EXPECT_TRUE(focus->_buildings.empty());
}

TEST_F(CityPage, HoldingAReusedUpgradeButtonUpgradesOncePerInterval) {
  TownWallet::SetGold(Money(1'000'000'000));
  ASSERT_TRUE(city->RestBuild());
  ASSERT_TRUE(city->RestBuild());
  Refresh();
  // The virtual list shows an item for one branch, then reuses it for another and back.
  auto item = page->upgradeList->GetChildAt(0);
  ASSERT_TRUE(item);
  const std::size_t pairs = page->lpgRests.size();
  page->RenderUpgradeCard(1, item);
  page->RenderUpgradeCard(0, item);
  EXPECT_EQ(page->lpgRests.size(), pairs);
  Rest* shown = city->LstEnableRest[0].Get();
  const float trigger = page->lpgRests.begin()->second.second->trigger;
  const float interval = page->lpgRests.begin()->second.second->interval;
  ASSERT_GT(interval, 0);
  // Held through the hold time and three more intervals: four upgrade attempts, each one queued.
  focus->_buildings.clear();
  Hold(MainPage::UI_RestUpgradeCard(item->asCom()).m_UpgradeRest->view,
       trigger + 3 * interval + interval / 2);
  EXPECT_EQ(focus->_buildings.size(), 4u);
  EXPECT_EQ(shown->GetLevel(), std::min(1 + 4, shown->maxRestLevel));
  EXPECT_EQ(city->LstEnableRest[1]->GetLevel(), 1);
}

TEST_F(CityPage, BadgeFollowsTheCardButtonsAndEndsWithThePage) {
  auto dot = main->m_BtnSwitchTownMangement->m_Notify;
  TownWallet::SetGold(Money(0));
  Refresh();
  world->Run(1.1f);
  EXPECT_FALSE(dot->visible());
  TownWallet::SetGold(city->NextBuildMoney() + Money(1));
  Refresh();
  world->Run(1.1f);
  EXPECT_TRUE(dot->visible());
  TownWallet::SetGold(Money(0));
  Refresh();
  world->Run(1.1f);
  EXPECT_FALSE(dot->visible());

  // Without its page the badge stops: a button put on "up" no longer lights the dot.
  auto build = page->buildRestCard;
  engine::Destroy(page);
  page = nullptr;
  world->Run(0.1f);
  build->m_BtnBuild->m_button->SetSelectedPage("up");
  world->Run(2.5f);
  EXPECT_FALSE(dot->visible());
}

TEST_F(CityPage, BuildingWhileTheHeadquartersIsShownClosesThePageAndReturnsToTheTown) {
  int townClicks = 0;
  main->m_Switch->m_BtnTown->view->onClick.Add([&] { ++townClicks; });
  SceneHelper::Instance()->ShowCamera(ScenePlace::SP_Comany);
  TownWallet::SetGold(city->NextBuildMoney() + Money(1));
  Refresh();
  page->buildRestCard->m_BtnBuild->view->asButton()->FireClick();
  EXPECT_EQ(closes, 2);  // once for the headquarters view, once after the build
  EXPECT_EQ(townClicks, 1);
  EXPECT_EQ(city->LstEnableRest.size(), 1u);

  // From the town view the page only closes after the build.
  closes = townClicks = 0;
  SceneHelper::Instance()->ShowCamera(ScenePlace::SP_City);
  TownWallet::SetGold(Money(1'000'000'000));
  page->OnSignHandler();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(townClicks, 1);
  ASSERT_FALSE(focus->_buildings.empty());
  EXPECT_NE(dynamic_cast<Merchant*>(focus->_buildings.back().Get()), nullptr);
}

}  // namespace

// On the whole main screen: from the headquarters view the page sends the switch back to the town
// through the main screen itself, before the build and whatever the build does. A refused build queues
// nothing for the close button's own return, and the town button's handler is taken away here.
TEST(CityPageOnMainScreen, ARefusedBuildFromTheHeadquartersViewStillReturnsToTheTownThroughTheMainScreen) {
  BootWorld world("city_page_main");
  GlobalData& global = GlobalDataManager::GlobalData();
  global.IsNewGuide_1 = global.IsNewGuide_2 = true;
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.5f);
  MainPageController* screen = MainPageController::Instance();
  ASSERT_TRUE(screen && screen->cityManegePageController);
  SceneHelper& scenes = *SceneHelper::Instance();
  auto shown = [&](ScenePlace place) {
    engine::Camera* cam = scenes.GetScene(place)->mainCamera.Get();
    return cam && cam->IsActiveAndEnabled();
  };
  ASSERT_TRUE(fgui::ClickByPath("Switch/BtnCompany"));
  ASSERT_TRUE(world.RunUntil([&] { return shown(ScenePlace::SP_Comany) && screen->topNav->view->visible(); }));
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/BtnSwitchTownMangement"));
  ASSERT_EQ(MainPageController::GetMainPage()->selectedIndex(), 3);

  MainPageController::maintableWidget->m_Switch->m_BtnTown->view->onClick.Clear();
  TownWallet::SetGold(Money(0));
  screen->cityManegePageController->OnBuildHandler();  // a long press that fires after the gold went
  EXPECT_TRUE(CityManger::Instance()->LstEnableRest.empty());
  EXPECT_EQ(MainPageController::GetMainPage()->selectedIndex(), 0);
  ASSERT_TRUE(world.RunUntil([&] { return shown(ScenePlace::SP_City); })) << "still in the headquarters";
  EXPECT_FALSE(shown(ScenePlace::SP_Comany));
  EXPECT_TRUE(world.RunUntil([&] { return screen->topNav->view->visible(); })) << "the top bar comes back in the town";
}
