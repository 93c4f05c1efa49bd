// The headquarters tab of the main screen over the real MainPage package: room cards, the road and
// advertising cards, held presses, the refresh and the red dot of the tab button.
#include <gtest/gtest.h>

#include "foundation/MainPageController.h"
#include "headquarters/CompanyPageController.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UI.h"
#include "support/HqWorld.h"
#include "town/SocialImpact.h"
#include "views/MainPage/UI_CompanyRoomCard.h"
#include "views/MainPage/UI_MainTabWidget.h"

namespace {

using T = RoomBase::RoomType;

Sheets PageSheets() {
  Sheets s = RoomSheets();
  s["RoadFix"] = "RoadLevel,RoadSpeedUp,RoadFixMoney,TextDescription\n1,0,500,RD1\n2,0.1,800,RD2\n3,0.2,0,RD3\n";
  s["AdvertisingUpgrade"] =
      "AdvertisingLevel,CityADPerformance,TipMoneyUpgrade,AdvertisingUpgradeMoney,TextDescription\n1,0,1,300,AD1\n2,1,1.2,0,AD2\n";
  return s;
}

class CompanyPage : public HqWorld {
protected:
  void SetUp() override {
    HqWorld::SetUp();
    LoadUiPackages({"CommonResource", "Popup", "MainPage"});
    fgui::Stage::inst().SetScreenSize(1080, 1920);
    fgui::Stage::inst().SetScaleFactor(1);
    fgui::StageRunner::Ensure();
    Bind(PageSheets());
  }
  void TearDown() override {
    MainPageController::maintableWidget = {};
    DropUiPackages();
    HqWorld::TearDown();
  }
  // The interior with every room started, the headquarters with `gold`, and the page over the main
  // widget's headquarters window, as the main screen adds it.
  void Open(long gold) {
    inside = MakeInterior();
    hq = MakeCompany();
    SetGold(gold);
    widget = MainPage::UI_MainTabWidget::CreateInstance();
    fgui::GRoot::inst()->AddChild(widget->view);
    // The headquarters tab open: the package shows its window only, the other two hidden.
    widget->m_c1->SetSelectedIndex(2);
    MainPageController::maintableWidget = widget;
    page = Make("FUI_Main")->AddComponent<CompanyPageController>();
    page->windowframe = widget->m_CompanyRoomManage->m_frame;
    // Tall enough for every room's card at once.
    page->windowframe->m_Content->SetHeight(3000);
    Frame();
    Frame();
  }
  static void SetGold(long gold) { GlobalDataManager::Player()->SetGold(Money(gold)); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) Frame();
  }
  // The card in the room list that shows the room of that type, or null when none in view does.
  std::shared_ptr<MainPage::UI_CompanyRoomCard> Card(T type) {
    for (int i = 0; i < page->roomList->numChildren(); ++i) {
      auto card = std::make_shared<MainPage::UI_CompanyRoomCard>(page->roomList->GetChildAt(i)->asCom());
      const T* shown = std::any_cast<T>(&card->m_Btn->view->data);
      if (shown && *shown == type) return card;
    }
    return nullptr;
  }
  static void Click(const std::shared_ptr<MainPage::UI_CompanyRoomCard>& card) { card->m_Btn->view->onClick.Call(); }
  // A stage point where a touch reaches the object (a label of the card may lie over part of it).
  static fgui::Vec2 PointOn(const std::shared_ptr<fgui::GObject>& target) {
    for (float fy : {0.5f, 0.25f, 0.75f, 0.9f})
      for (float fx : {0.5f, 0.2f, 0.8f, 0.1f, 0.9f}) {
        fgui::Vec2 at = target->LocalToGlobal({target->width() * fx, target->height() * fy});
        for (auto h = fgui::Stage::inst().HitTest(at); h; h = h->parent())
          if (h == target) return at;
      }

    ADD_FAILURE() << "no point of " << target->Name() << " takes touches";
    return {};
  }
  // Holds a press on the object for `seconds`, then lets go.
  void Hold(const std::shared_ptr<fgui::GObject>& target, float seconds) {
    const fgui::Vec2 at = PointOn(target);
    ASSERT_TRUE(fgui::Stage::inst().TouchBegin(0, {at.x, 1920 - at.y}));
    Run(seconds);
    fgui::Stage::inst().TouchEnd(0, {at.x, 1920 - at.y});
    Frame();
  }
  bool Dot() const { return widget->m_BtnSwitchCompanyMangement->m_Notify->visible(); }

  CompanyInside* inside = nullptr;
  Company* hq = nullptr;
  std::shared_ptr<MainPage::UI_MainTabWidget> widget;
  CompanyPageController* page = nullptr;
};

}  // namespace

TEST_F(CompanyPage, RoomCardsShowTheRoomAndWhatItsButtonCanDo) {
  // Train built at 1 (next 200), Hr built at its last level 3, Research unbuilt; gold 150.
  for (auto [name, level] : {std::pair{"培训室", 1}, std::pair{"人力资源部", 3}}) {
    auto record = Town().GetRoomData(name);
    record->SetStatus(true);
    record->SetLevel(level);
  }
  Open(150);
  ASSERT_EQ(page->roomList->numItems(), 9);
  struct Case {
    T type;
    const char* level;
    const char* money;
    const char* icon;
    const char* page;
  };
  const Case cases[] = {
      {T::Train, "Lv1/Lv3", "200.0", CompanyPageController::kUpgradeIcon, "disabled"},
      {T::Hr, "Lv3/Lv3", "Max", CompanyPageController::kUpgradeIcon, "disabled"},
      {T::Research, "", "建造", CompanyPageController::kBuildIcon, "up"},
      {T::Management, "Lv1/Lv3", "200.0", CompanyPageController::kUpgradeIcon, "disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto card = Card(c.type);
    ASSERT_TRUE(card) << "not in view";
    EXPECT_EQ(card->m_Title->text(), inside->GetRoom(c.type)->GetNode()->Name());
    EXPECT_EQ(card->m_Level->text(), c.level);
    EXPECT_EQ(card->m_Btn->m_SigMoney->text(), c.money);
    EXPECT_EQ(card->m_Btn->m_Switcher->url(), c.icon);
    EXPECT_EQ(card->m_Btn->m_button->selectedPage(), c.page);
    EXPECT_EQ(card->m_Btn->view->touchable(), std::string(c.page) == "up");
  }
  EXPECT_EQ(Card(T::Train)->m_Desc->text(), "T1");
  EXPECT_EQ(Card(T::Train)->m_Image->url(), "ui://sn18zihkhb0y1g");

  // Enough gold: the next refresh offers the upgrade, and a click takes it.
  SetGold(250);
  Run(page->DefaultInternal + 0.1f);
  ASSERT_EQ(Card(T::Train)->m_Btn->m_button->selectedPage(), "up");
  Click(Card(T::Train));
  EXPECT_EQ(inside->GetRoom(T::Train)->Level(), 2);
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(50));
  EXPECT_EQ(Card(T::Train)->m_Level->text(), "Lv2/Lv3") << "redrawn at once";

  Click(Card(T::Research));
  EXPECT_TRUE(inside->GetRoom(T::Research)->Enable());
  EXPECT_EQ(Card(T::Research)->m_Btn->m_Switcher->url(), CompanyPageController::kUpgradeIcon);
}

TEST_F(CompanyPage, CardWhoseRoomIsMissingDoesNothing) {
  Open(10000);
  auto card = Card(T::Train);
  ASSERT_TRUE(card);
  card->m_Btn->view->data = static_cast<T>(42);
  EXPECT_NO_THROW(Click(card));
  EXPECT_NO_THROW(page->RoomBuildHandler(card->m_Btn->view));
  card->m_Btn->view->data.reset();
  EXPECT_NO_THROW(page->RoomUpgradeHandler(card->m_Btn->view));
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(10000));
}

TEST_F(CompanyPage, HoldingAnUnbuiltRoomsCardBuildsItThenUpgradesOncePerRepeat) {
  Open(100000);
  // Many refreshes draw the same items again; each item keeps one gesture.
  Run(page->DefaultInternal * 3 + 0.2f);
  EXPECT_EQ(page->lpgRooms.size(), static_cast<std::size_t>(page->roomList->numChildren()));
  auto card = Card(T::Train);
  ASSERT_TRUE(card);
  RoomBase* train = inside->GetRoom(T::Train);
  // The press starts at the hold time, then repeats: built at the start and one upgrade per action,
  // up to the last level (3) and not beyond.
  const float trigger = page->lpgRooms.begin()->second->trigger;
  const float interval = page->lpgRooms.begin()->second->interval;
  Hold(card->m_Btn->view, trigger + 0.03f);
  EXPECT_TRUE(train->Enable());
  EXPECT_EQ(train->Level(), 2) << "built (1) and one upgrade at the start";
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(100000 - 200));

  Hold(Card(T::Train)->m_Btn->view, trigger + interval * 5 + 0.03f);
  EXPECT_EQ(train->Level(), 3);
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(100000 - 200 - 300));
}

TEST_F(CompanyPage, RoadAndAdvertisingCardsFollowTheirChecks) {
  Open(400);
  Frame();  // the road manager's first frame sets levels 1
  Run(page->DefaultInternal + 0.1f);
  auto& road = *page->roadCard;
  auto& ad = *page->adCard;
  EXPECT_EQ(ad.m_Title->text(), "广告宣发");
  EXPECT_EQ(road.m_Level->text(), "Lv1/Lv3");
  EXPECT_EQ(road.m_Desc->text(), "RD1");
  EXPECT_EQ(road.m_BtnBuildAndUpgrade->m_SigMoney->text(), "500.0");
  EXPECT_EQ(road.m_BtnBuildAndUpgrade->m_button->selectedPage(), "disabled") << "400 is not above 500";
  EXPECT_EQ(road.m_BtnBuildAndUpgrade->m_Switcher->url(), CompanyPageController::kSocialIcon);
  EXPECT_EQ(ad.m_Level->text(), "Lv1/Lv2");
  EXPECT_EQ(ad.m_BtnBuildAndUpgrade->m_button->selectedPage(), "up");
  ad.m_BtnBuildAndUpgrade->view->onClick.Call();
  EXPECT_EQ(SocialImpact::Instance()->AdLevel(), 2);
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(100));
  EXPECT_EQ(ad.m_BtnBuildAndUpgrade->m_SigMoney->text(), "Max");
  EXPECT_EQ(ad.m_BtnBuildAndUpgrade->m_button->selectedPage(), "disabled");
  EXPECT_FALSE(ad.m_BtnBuildAndUpgrade->view->touchable());
  EXPECT_EQ(ad.m_Desc->text(), "AD2");
}

TEST_F(CompanyPage, RedDotIsOffWhileEveryButtonIsDisabledAndOnAfterTheNextRefreshAndPoll) {
  for (const char* name : {"培训室", "人力资源部", "科研室", "街机室", "桑拿室", "水疗室"}) {
    auto record = Town().GetRoomData(name);
    record->SetStatus(true);
    record->SetLevel(1);
  }
  Open(0);
  Run(1.2f + page->DefaultInternal);
  EXPECT_FALSE(Dot());
  SetGold(250);  // one room upgrade of 200
  Run(page->DefaultInternal + 1.1f);
  EXPECT_TRUE(Dot());
}

TEST_F(CompanyPage, PageGoneEndsItsBadgeAndItsHeldPresses) {
  Open(100000);
  auto button = Card(T::Train)->m_Btn->view;
  engine::Destroy(page->GetNode());
  Frame();
  widget->m_BtnSwitchCompanyMangement->m_Notify->SetVisible(false);
  // No badge polls the old page, and a held press on its card acts for nobody.
  const fgui::Vec2 at = PointOn(button);
  fgui::Stage::inst().TouchBegin(0, {at.x, 1920 - at.y});
  Run(3.f);
  fgui::Stage::inst().TouchEnd(0, {at.x, 1920 - at.y});
  EXPECT_FALSE(widget->m_BtnSwitchCompanyMangement->m_Notify->visible());
  EXPECT_FALSE(inside->GetRoom(T::Train)->Enable());
  EXPECT_EQ(GlobalDataManager::Player()->Gold(), Money(100000));
}
