// The riders tab: the hire button checked again at the press, firing, the list following hires and
// firings, one long press per card, the tab's badge, and the older canvas dismissal popup.
#include <gtest/gtest.h>

#include "delivery/DeliveryManPopup.h"
#include "platform/core/Log.h"
#include "tests/delivery/RiderPageWorld.h"
#include "views/Popup/UI_FireWarningPopupPanel.h"

namespace {

// The card showing that rider, the virtual list scrolled until it is in view.
std::shared_ptr<MainPage::UI_DelvieryManCardPanel> CardOf(const DeliveryPageController& page, const std::string& name) {
  // A virtual list has children just for the rows in view, so each index is scrolled to before the
  // children are searched. Hidden children are passed over. The result wraps a card that the list
  // may later draw for another rider, so look it up again after a change; null means that no card
  // shows the name.
  const auto& list = page.contentVirtualList;
  for (int i = 0; i < list->numItems(); ++i) {
    list->ScrollToView(i);
    for (const auto& child : list->children()) {
      auto card = std::make_shared<MainPage::UI_DelvieryManCardPanel>(child->asCom());
      if (child->visible() && card->m_Name->text() == name) return card;
    }
  }
  return nullptr;
}

// Holds a button down for that long, the UI ticking in frames of 0.02 s.
void Hold(const std::shared_ptr<fgui::GObject>& button, float seconds) {
  // The release is a copy of the press, so both carry the same touch id and belong to one gesture.
  fgui::EventContext down;
  down.sender = down.initiator = button;
  down.inputEvent.touchId = 7;
  button->onTouchBegin.Call(down);
  // Time passes in whole ticks: 0.65 s makes 33 updates, or 0.66 s.
  for (float t = 0; t < seconds; t += 0.02f) fgui::Stage::inst().Update(0.02f);
  fgui::EventContext up = down;
  button->onTouchEnd.Call(up);
}

}  // namespace

using RiderPage = RiderPageWorld;

// Each case sets up the tables, riders and gold, refreshes the page, changes the gold behind its
// back and then presses. The button's look is checked against the refresh, the result against the
// gold at the press.
TEST_F(RiderPage, TheHireButtonChecksTheCapThePriceAndTheGoldAtThePress) {
  struct Case {
    const char* what;
    const char* train;  // TrainUpgrade rows after the header
    const char* amounts;  // RecruitmentAmount rows after the header
    std::vector<std::string> riders;
    long gold;
    long goldAtPress;  // spent elsewhere since the last refresh
    bool opens;
    const char* buttonText;
    const char* warning;  // the cap warning's text; "" the package's own; null no warning
  };
  // The row is picked by the number of riders already hired: none pays 500, one 700, two 900.
  const char* kAmounts = "0,500\n1,700\n2,900\n3,1200\n";
  const Case cases[] = {
      {"affordable", "0,3,1,0,T0\n", kAmounts, {}, 600, 600, true, "500.0", nullptr},
      {"gold equal to the price", "0,3,1,0,T0\n", kAmounts, {"A"}, 700, 700, true, "700.0", nullptr},
      {"gold spent since the refresh", "0,3,1,0,T0\n", kAmounts, {}, 600, 499, false, "500.0", nullptr},
      {"at the cap, training room full", "0,2,1,0,T0\n", kAmounts, {"A", "E"}, 5000, 5000, false, "900.0", "满员了"},
      {"at the cap, training room not full", "0,2,1,0,T0\n1,5,1,0,T1\n", kAmounts, {"A", "E"}, 5000, 5000, false, "900.0",
       "升级培训室"},
      {"above the training room's number", "0,1,1,0,T0\n", kAmounts, {"F", "A"}, 5000, 5000, false, "900.0", ""},
      {"a price of 0", "0,5,1,0,T0\n", "0,500\n1,700\n2,0\n", {"A", "E"}, 5000, 5000, false, "Max", nullptr},
      {"no price row", "0,5,1,0,T0\n", "0,500\n1,700\n", {"A", "E"}, 5000, 5000, false, "Max", nullptr},
  };
  // Read from a fresh panel, so the expected text follows the package instead of being repeated
  // here.
  const std::string packageWarning = Popup::UI_FireWarningPopupPanel::CreateInstance()->m_frame->m_TextFire->text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheets s = RiderPageSheets();
    // The second column is the rider cap. With two riders and a cap of 2, a further row such as
    // 1,5 means the room can still be upgraded and changes the warning. The two cases without a
    // price use a cap of 5, so the price alone stops them.
    s["TrainUpgrade"] = std::string("TrainLevel,DeliverymanMaxNumber,TrainUpgradeMoney,DisplayModel,TextDescription\n") + c.train;
    s["RecruitmentAmount"] = std::string("DeliveryManNumber,Money\n") + c.amounts;
    Bind(s);
    for (const auto& r : c.riders) ASSERT_NE(Mgr()->CreateNewDeliveryman(r), nullptr) << r;
    SetGold(c.gold);
    // The page is opened once, after the first tables are bound, and serves the remaining cases
    // too.
    if (!page) OpenPage();
    page->LoopImpl();
    EXPECT_EQ(HireButton()->m_text->text(), c.buttonText);
    // The comparison with Max comes first because std::stol would throw on it; on 500.0 it reads
    // 500 and stops at the point. The cap plays no part: with 5000 gold and a price of 900 the
    // button stays touchable at the cap, and the press has to refuse.
    const bool touchable = std::string(c.buttonText) != "Max" && c.gold >= std::stol(c.buttonText);
    EXPECT_EQ(Root(HireButton())->touchable(), touchable);
    EXPECT_EQ(HireButton()->m_button->selectedPage(), touchable ? "up" : "disabled");

    // No refresh follows, so the button still shows the earlier state. With 600 gold at the
    // refresh and 499 now, it looks usable although the price is 500.
    SetGold(c.goldAtPress);
    const int before = Mgr()->AllDeliveryMenCount();
    engine::LogCapture log;
    // Called directly rather than by a click, so the refusal is also reached where the button is
    // disabled.
    page->BtnHRHandler();
    auto panel = TopPopup<Popup::UI_DelvieryManBiographyPanel>();
    EXPECT_EQ(panel != nullptr, c.opens);
    EXPECT_GE(Gold(), 0);
    if (c.opens) {
      // The price is paid when the panel opens: 600 - 500 leaves 100, and 700 - 700 leaves 0,
      // which is still allowed.
      EXPECT_EQ(Gold(), c.goldAtPress - std::stol(c.buttonText));
      EXPECT_TRUE(log.Contains("支付雇佣费用"));
    } else {
      EXPECT_EQ(Gold(), c.goldAtPress) << "nothing charged";
      EXPECT_TRUE(log.Contains("雇佣失败：")) << "the press says why";
    }
    auto warning = TopPopup<Popup::UI_FireWarningPopupPanel>();
    EXPECT_EQ(warning != nullptr, c.warning != nullptr);
    if (warning && c.warning) {
      // An empty expected text stands for the package's own; the first character tells the two
      // apart.
      EXPECT_EQ(warning->m_frame->m_TextFire->text(), *c.warning ? std::string(c.warning) : packageWarning);
    }
    if (warning) {
      Click(Root(warning->m_frame->m_BtnOK));
      Click(warning->m_frame->m_closeButton);  // during its close: nothing more
      EXPECT_TRUE(warning->view->IsDisposed());
    }
    EXPECT_EQ(Mgr()->AllDeliveryMenCount(), before) << "the press itself hires no one";
    // A panel left open would be found by TopPopup in the next case.
    if (panel) panel->Dispose();
    // The next case hires its own riders and counts on starting from none, since the number hired
    // picks the price.
    for (const auto& r : c.riders)
      if (auto* rider = Mgr()->GetDeliveryManByName(r)) Mgr()->DismissalDeliveryman(rider->data);
    Frame();
  }
}

TEST_F(RiderPage, HiringAndFiringChangeTheListAtTheEndOfTheirFrame) {
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  OpenPage();
  // With the periodic refresh out of the way, a change in the list can come just from the hire or
  // the dismissal.
  page->life = 100;  // no refresh in between
  EXPECT_EQ(page->contentVirtualList->numItems(), 1);
  Mgr()->CreateNewDeliveryman("E");
  // Still 1 straight after the hire: the list is rebuilt at the end of the frame, not inside the
  // call.
  EXPECT_EQ(page->contentVirtualList->numItems(), 1);
  Frame();
  EXPECT_EQ(page->contentVirtualList->numItems(), 2);
  Mgr()->DismissalDeliveryman(Mgr()->GetDeliveryManByName("A")->data);
  Frame();
  EXPECT_EQ(page->contentVirtualList->numItems(), 1);
  EXPECT_NE(CardOf(*page, "E"), nullptr);
}

TEST_F(RiderPage, OnlyNonHeroRidersOfATownWithTwoOrMoreCanBeFired) {
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  OpenPage();
  auto only = CardOf(*page, "A");
  ASSERT_NE(only, nullptr);
  // Page 1 of this controller marks a card whose rider cannot be fired. The click that follows
  // shows that the button does nothing, whatever it looks like.
  EXPECT_EQ(only->m_cFire->selectedIndex(), 1);
  Click(Root(only->m_BtnFire));
  EXPECT_EQ(TopPopup<Popup::UI_DelvieryManFirePopupPanel>(), nullptr);

  ASSERT_NE(Mgr()->CreateNewDeliveryman("E"), nullptr);
  ASSERT_NE(Mgr()->CreateNewDeliveryman("F"), nullptr);
  Frame();
  // The refresh redraws the cards: A, which could not be fired while alone, now can.
  page->LoopImpl();
  EXPECT_EQ(CardOf(*page, "A")->m_cFire->selectedIndex(), 0);
  EXPECT_EQ(CardOf(*page, "E")->m_cFire->selectedIndex(), 0);
  EXPECT_EQ(CardOf(*page, "F")->m_cFire->selectedIndex(), 1) << "a hero";
  // The hero's button has no click handler left, so the protection does not rest on the controller
  // page.
  EXPECT_TRUE(Root(CardOf(*page, "F")->m_BtnFire)->onClick.isEmpty());

  // Cancel keeps the rider; OK fires it once, however often it is pressed.
  Click(Root(CardOf(*page, "A")->m_BtnFire));
  auto popup = TopPopup<Popup::UI_DelvieryManFirePopupPanel>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_frame->m_TextFire->text(), "确认解雇外卖员: A ?");
  Click(Root(popup->m_frame->m_BtnCancel));
  EXPECT_TRUE(popup->view->IsDisposed());
  EXPECT_NE(Mgr()->GetDeliveryManByName("A"), nullptr);

  Click(Root(CardOf(*page, "A")->m_BtnFire));
  popup = TopPopup<Popup::UI_DelvieryManFirePopupPanel>();
  ASSERT_NE(popup, nullptr);
  engine::LogCapture log;
  auto ok = Root(popup->m_frame->m_BtnOK);
  // Both presses come before the next frame, while the popup is still closing. The button is held
  // in a variable so that the second one hits the same object.
  Click(ok);
  Click(ok);
  EXPECT_EQ(Mgr()->GetDeliveryManByName("A"), nullptr);
  EXPECT_EQ(log.Count("外卖员A解雇成功"), 1u);
  EXPECT_EQ(log.Count("您已经没有"), 0u) << "no second dismissal";
  Frame();
  EXPECT_EQ(page->contentVirtualList->numItems(), 2);
}

TEST_F(RiderPage, OneHoldUpgradesOncePerIntervalOnAReusedCard) {
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  ASSERT_NE(Mgr()->CreateNewDeliveryman("E"), nullptr);
  OpenPage();
  // The cards are drawn again for other riders: a fire and a hire, twice.
  for (const char* hire : {"B", "D"}) {
    // The first rider goes and the newcomer takes the free place, so the list stays at two and its
    // cards are reused.
    Mgr()->DismissalDeliveryman(Mgr()->GetDeliverymanByIndex(0)->data);
    Frame();
    ASSERT_NE(Mgr()->CreateNewDeliveryman(hire), nullptr);
    Frame();
    page->LoopImpl();
  }
  ASSERT_EQ(page->contentVirtualList->numItems(), 2);
  for (const auto& child : page->contentVirtualList->children()) {
    MainPage::UI_DelvieryManCardPanel card(child->asCom());
    // Drawing a card again must not add another gesture: with two of them, one hold would upgrade
    // twice per interval.
    EXPECT_EQ(Root(card.m_BtnUpgrade)->onTouchBegin.Count(), 1u) << "one gesture on the card of " << card.m_Name->text();
  }
  SetGold(10000);
  auto card = CardOf(*page, "D");
  ASSERT_NE(card, nullptr);
  engine::LogCapture log;
  // Held past the hold time (0.5 s) and one repeat interval (0.1 s): two upgrades.
  Hold(Root(card->m_BtnUpgrade), 0.65f);
  // Upgrades come at about 0.5 s and 0.6 s, and the next would be due at 0.7 s, after the release.
  // Level 1 becomes 3 for 100 + 200 gold.
  EXPECT_EQ(Mgr()->GetDeliveryManByName("D")->Level(), 3);
  EXPECT_EQ(Gold(), 10000 - 100 - 200);
  EXPECT_EQ(log.Count("外卖员D升级到Lv"), 2u);

  // Without gold a held button says why once.
  SetGold(0);
  log.Clear();
  // Long enough for several repeats, yet one message is expected: a failed upgrade ends the
  // repeating.
  Hold(Root(card->m_BtnUpgrade), 1.0f);
  EXPECT_EQ(Mgr()->GetDeliveryManByName("D")->Level(), 3);
  EXPECT_EQ(log.Count("外卖员D升级失败：金币不足"), 1u);
}

TEST_F(RiderPage, AClickUpgradesTheRiderTheCardShows) {
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  OpenPage();
  // Enough for the first upgrade at 100 but not for the second at 200.
  SetGold(150);
  auto card = CardOf(*page, "A");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->m_BtnUpgrade->m_TextUpgrade->text(), "100.0");
  EXPECT_EQ(card->m_Level->text(), "Lv1/Lv4");
  Click(Root(card->m_BtnUpgrade));
  EXPECT_EQ(Mgr()->GetDeliveryManByName("A")->Level(), 2);
  EXPECT_EQ(Gold(), 50);
  // The card's look is brought up to date by the page's refresh.
  page->LoopImpl();
  EXPECT_EQ(card->m_cUpgrade->selectedIndex(), 1) << "200 needed, 50 held";
  // A card whose rider is gone does nothing.
  card->m_Name->SetText("nobody");
  engine::LogCapture log;
  // The rider is looked up at the press by the name on the card, so a name without a rider is
  // reported and no one is upgraded.
  Click(Root(card->m_BtnUpgrade));
  EXPECT_TRUE(log.Contains("外卖员升级失败：没有外卖员nobody"));
}

TEST_F(RiderPage, TheBadgeShowsWhileAHireIsAffordableOrARiderCanBeUpgraded) {
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  OpenPage();
  ASSERT_NE(page->notify, nullptr);
  const auto dot = page->notify->Red();
  // The badge drives the very dot on the tab button, so the checks below see what the player sees.
  ASSERT_EQ(dot, widget->m_BtnSwitchHRManagement->m_Notify);
  struct Case {
    const char* what;
    long gold;
    bool shown;
  };
  // The next hire costs 700; the rider's upgrade 100.
  const Case cases[] = {{"hire affordable", 700, true}, {"only the upgrade", 300, true}, {"neither", 50, false}};
  for (const Case& c : cases) {
    SetGold(c.gold);
    page->LoopImpl();
    EXPECT_EQ(page->notify->CheckImpl(), c.shown) << c.what;
    // CheckImpl answers at once, while the dot follows later; 60 frames give it time to catch up.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(dot->visible(), c.shown) << c.what;
  }
  // The badge ends with its page.
  engine::Destroy(page->GetNode());
  Frame();
  // Plenty for any hire or upgrade, so a badge still running would light the dot. It is switched
  // off by hand and watched for 120 frames, twice the wait used above.
  SetGold(100000);
  dot->SetVisible(false);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_FALSE(dot->visible());
}

TEST_F(RiderPage, TheOlderCanvasPopupFiresItsRiderOnce) {
  ASSERT_NE(Mgr()->CreateNewDeliveryman("A"), nullptr);
  ASSERT_NE(Mgr()->CreateNewDeliveryman("E"), nullptr);
  engine::Node* popupNode = Make("DeliveryManPopup");
  // The popup is handed no pointers to these children, so their names and their place under its
  // node matter. They are made before the popup component is added.
  auto* group = Make("InteractablePanel", popupNode)->AddComponent<SimpleUI_Kv::CanvasGroup>();
  auto* text = Make("TextFire", popupNode)->AddComponent<CanvasText>();
  auto* popup = popupNode->AddComponent<DeliveryManPopup>();
  // Set before the first frame, in which the popup writes the rider's name into its text.
  popup->ManData = Mgr()->GetDeliveryManByName("A")->data;
  Frame();
  EXPECT_FALSE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(text->text, "确认要解雇外卖员: A？");
  engine::LogCapture log;
  popup->BtnOkHandler();
  // A second press in the same frame, before the popup's node is gone, must not dismiss anyone
  // again.
  popup->BtnOkHandler();
  EXPECT_EQ(Mgr()->GetDeliveryManByName("A"), nullptr);
  EXPECT_EQ(log.Count("外卖员A解雇成功"), 1u);
  // The node still exists here; the Ref shows that the following frame destroys it.
  engine::Ref<engine::Node> gone(popupNode);
  Frame();
  EXPECT_FALSE(gone);
}
