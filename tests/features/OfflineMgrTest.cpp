// The offline earnings: the time away from the stored moment, its text, and collecting once or
// twice. The calendar clock is the engine's, moved by the test.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "features/OfflineMgr.h"
#include "features/OfflinePageController.h"
#include "platform/device/Calendar.h"
#include "platform/device/Preferences.h"
#include "support/DailyPopupWorld.h"
#include "views/Revenue/UI_OfflineRevenue.h"

namespace {

class Offline : public DailyPopupWorld {
 protected:
  void SetUp() override {
    DailyPopupWorld::SetUp();
    // Preferences are global and outlast a single test, so a moment left by another test would
    // count as time away. It is deleted before and after each test.
    engine::Preferences::Global().DeleteKey(OfflineMgr::kPreference);
  }
  void TearDown() override {
    engine::Preferences::Global().DeleteKey(OfflineMgr::kPreference);
    DailyPopupWorld::TearDown();
  }
  // The panel's manager as a new start makes it, the stored moment that many seconds back.
  OfflineMgr* StartAfter(std::int64_t secondsAway) {
    // Sets the clock back, stores that moment and moves forward by the same amount. The clock ends
    // where it began, with the stored moment secondsAway in the past.
    engine::Calendar::Advance(std::chrono::seconds(-secondsAway));
    OfflineMgr::StoreMoment();
    engine::Calendar::Advance(std::chrono::seconds(secondsAway));
    return Start();
  }
  // Leaves the stored moment as the test set it. The frame after Attach lets the new component
  // start, so the panel's texts can be read on return.
  OfflineMgr* Start() {
    panel = Revenue::UI_OfflineRevenue::CreateInstance();
    engine::Node* node = Make("OfflineUI");
    OfflineMgr::Attach(node, panel);
    Frame();
    return node->GetComponent<OfflineMgr>();
  }
  std::string TimeText() const { return panel->m_TimeText->text(); }
  std::string ProfitText() const { return panel->m_ProfitText->text(); }

  std::shared_ptr<Revenue::UI_OfflineRevenue> panel;
};

}  // namespace

TEST(OfflineText, ShowsMinutesHoursAndDaysAsTheyApply) {
  // Minutes and seconds always appear, hours from 3600 seconds on and days from 86400 on. The last
  // case is 90061 seconds, which gives one of each unit.
  const std::pair<int, const char*> cases[] = {
      {0, "您已离线0分0秒"},
      {3599, "您已离线59分59秒"},
      {3600, "您已离线1时0分0秒"},
      {86399, "您已离线23时59分59秒"},
      {86400 + 3600 + 60 + 1, "您已离线1日1时1分1秒"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(OfflineMgr::TimeText(seconds), text) << seconds;
}

TEST(OfflineMoment, ReadsBackOnlyTheStoredFormAndNeverOverflows) {
  const std::int64_t ticks = OfflineMgr::UtcTicksNow();
  const std::string stored = OfflineMgr::Encode(ticks);
  EXPECT_EQ(stored[0], '-');  // the local mark is the top bit
  EXPECT_EQ(OfflineMgr::Decode(stored), ticks);
  // Refused are texts without the minus sign that the top bit produces, text that is no number,
  // the bare -1, and a number too long for 64 bits.
  for (const char* bad : {"0", "", "abc", "12x", "123456", "-1", "99999999999999999999999"})
    EXPECT_FALSE(OfflineMgr::Decode(bad)) << bad;
}

TEST_F(Offline, TwoHoursAwayPayTheShownEarningsTwiceAfterTheAdvert) {
  OfflineMgr* mgr = StartAfter(7200);
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->offlineSec, 7200);
  EXPECT_EQ(TimeText(), "您已离线2时0分0秒");
  // 7200 seconds at 1.5 make 10800. The double button pays that twice, 21600, on top of the 1000
  // set below.
  EXPECT_EQ(ProfitText(), "+" + Calculator::GoldToString(Money(10800)));  // 1.5 per second at research level 0
  company->SetGold(Money(1000));
  // Opened before the tap, since the tap is what leads to the sign-in popup and its log line.
  engine::LogCapture log;
  Tap(panel->m_BtnDouble);
  EXPECT_EQ(company->Gold(), Money(1000 + 2 * 10800));
  EXPECT_TRUE(panel->view->IsDisposed());
  Tap(panel->m_BtnReceive);  // a button of the closed panel
  Tap(panel->m_BtnDouble);
  EXPECT_EQ(company->Gold(), Money(1000 + 2 * 10800));
  // Nothing signed today: the sign-in popup follows.
  EXPECT_EQ(log.Count("sign-in popup opened"), 1u);
}

TEST_F(Offline, CollectingOnceRecomputesAtTheResearchLevelOfTheTap) {
  OfflineMgr* mgr = StartAfter(100);
  ASSERT_TRUE(mgr);
  // Raised after the panel has shown its sum for level 0, which was 150 for 100 seconds. The tap
  // pays 250, so the rate is read again at the moment of collecting.
  inside->GetRoom(RoomBase::RoomType::Research)->SetLevel(1);
  company->SetGold(Money(0));
  Tap(panel->m_BtnReceive);
  EXPECT_EQ(company->Gold(), Money(250));
}

TEST_F(Offline, NoStoredMomentIsNoTimeAway) {
  OfflineMgr* mgr = Start();
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->offlineSec, 0);
  EXPECT_EQ(TimeText(), "您已离线0分0秒");
  EXPECT_EQ(ProfitText(), "+0");
}

TEST_F(Offline, AClockSetBackOrAnUnreadableMomentPaysNothing) {
  // A moment one hour in the future, a text that does not decode, and a moment of a single tick.
  // The last must not be paid as the huge span that lies between it and now.
  for (const std::string& stored : {OfflineMgr::Encode(OfflineMgr::UtcTicksNow() + 3600 * TimeSpan::kTicksPerSecond),
                                    std::string("not a moment"), OfflineMgr::Encode(1)}) {
    engine::Preferences::Global().SetString(OfflineMgr::kPreference, stored);
    OfflineMgr* mgr = Start();
    ASSERT_TRUE(mgr);
    EXPECT_EQ(mgr->offlineSec, 0) << stored;
    company->SetGold(Money(500));
    Tap(panel->m_BtnReceive);
    EXPECT_EQ(company->Gold(), Money(500)) << stored;
    // Removes this round's manager and runs a frame, so the next round starts with a single one.
    engine.Destroy(mgr->GetNode());
    Frame();
  }
}

TEST_F(Offline, ThePauseStoresTheMomentAndTheResumeDoesNot) {
  OfflineMgr* mgr = Start();
  ASSERT_TRUE(mgr);
  engine.SetApplicationPaused(true);
  const std::string atPause = engine::Preferences::Global().GetString(OfflineMgr::kPreference);
  // The calendar moves only when the test moves it, so the stored moment can be compared exactly
  // with the present one.
  EXPECT_EQ(OfflineMgr::Decode(atPause), OfflineMgr::UtcTicksNow());
  // Moves the clock between pause and resume. A store on resume would write a different text and
  // fail the comparison below.
  engine::Calendar::Advance(std::chrono::seconds(30));
  engine.SetApplicationPaused(false);
  EXPECT_EQ(engine::Preferences::Global().GetString(OfflineMgr::kPreference), atPause);
}

TEST_F(Offline, ThePopupForScriptsHoldsTheTwoButtonsOfItsView) {
  // This constructor makes its own view from the package and component names. The one used below
  // takes an existing view and puts it under the UI root, and both expose the buttons of their
  // view.
  OfflinePageController made("Revenue", "OfflineRevenue", CreateWay::UiRoot);
  ASSERT_TRUE(made.btn && made.btnDouble);
  EXPECT_EQ(made.btn, made.view->m_BtnReceive->view);
  auto existing = Revenue::UI_OfflineRevenue::CreateInstance();
  OfflinePageController over(existing);
  EXPECT_EQ(over.btnDouble, existing->m_BtnDouble->view);
  EXPECT_EQ(existing->view->parent(), fgui::GRoot::inst());
}
#endif
