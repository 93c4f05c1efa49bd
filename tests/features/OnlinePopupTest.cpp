// The online-reward popup over the real "OnlineDuration" package: the time, the two buttons, the take.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "features/OnlineController.h"
#include "features/OnlineTimeSpan.h"
#include "support/DailyPopupWorld.h"
#include "views/OnlineDuration/UI_Bar.h"
#include "views/OnlineDuration/UI_BgTime.h"

namespace {

class OnlinePopup : public DailyPopupWorld {
 protected:
  OnlineSubSystem* sys() { return OnlineSubSystem::Instance(); }
  // Reads the text from the label widget itself and not from SpanText, so a refresh that did not
  // reach the view shows up as a stale time.
  std::string Shown(const std::shared_ptr<OnlineController>& p) { return p->bar->m_BgTime->m_time->text(); }
};

}  // namespace

TEST(OnlineLabel, MinutesAndSecondsTwoDigitsEachAndSixtyFromTheHour) {
  EXPECT_EQ(OnlineController::SpanText(TimeSpan::FromSeconds(0)), "00:00");
  EXPECT_EQ(OnlineController::SpanText(TimeSpan::FromSeconds(9 * 60 + 5)), "09:05");
  // 3599 s is 59 * 60 + 59, the last value below the cap. From 3600 on the text stays "60:00":
  // minutes do not roll over into hours, and 7200 s is not shown as "120:00".
  EXPECT_EQ(OnlineController::SpanText(TimeSpan::FromSeconds(3599)), "59:59");
  EXPECT_EQ(OnlineController::SpanText(TimeSpan::FromSeconds(3600)), "60:00");
  EXPECT_EQ(OnlineController::SpanText(TimeSpan::FromSeconds(7200)), "60:00");
}

TEST_F(OnlinePopup, TheTakeButtonOpensAtTheHourAndPaysOnce) {
  // One second short of the hour, so the 1.5 s run below crosses it while the popup is open.
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(3599));
  auto popup = sys()->ShowPopup();
  ASSERT_TRUE(popup && popup->theBar);
  EXPECT_EQ(popup->theBar->max(), 3600.f);  // the package's bar ends at the hour
  EXPECT_EQ(Shown(popup), "59:59");
  EXPECT_FALSE(popup->btnGotReward->enabled());
  EXPECT_TRUE(popup->btnInCrease->enabled());
  const Money before = company->Gold();
  Tap(popup->btnGotReward);  // before the hour: nothing
  EXPECT_EQ(company->Gold(), before);
  Run(1.5f);
  EXPECT_EQ(Shown(popup), "60:00");
  EXPECT_TRUE(popup->btnGotReward->enabled());
  EXPECT_FALSE(popup->btnInCrease->enabled());
  Tap(popup->btnGotReward);
  // The second tap comes straight after the first, with no frame between them; the sum below
  // allows for one payment of 5000 only.
  Tap(popup->btnGotReward);
  EXPECT_EQ(company->Gold(), before + Money(5000));
  EXPECT_TRUE(Online().Got());
  // A second popup the same day pays nothing either.
  auto again = sys()->ShowPopup();
  // Calls the handler directly, past the button and its enabled state, so it is the day's taken
  // record that has to stop the second payment.
  again->GetRewardHandle();
  EXPECT_EQ(company->Gold(), before + Money(5000));
}

TEST_F(OnlinePopup, TheAdvertAddsTenMinutesUpToTheHour) {
  // 55 minutes plus 10 would be 65, so the addition is cut at 3600 s.
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(55 * 60));
  auto popup = sys()->ShowPopup();
  Tap(popup->btnInCrease);
  EXPECT_EQ(sys()->CurrentTimeSpan(), TimeSpan::FromSeconds(3600));
  EXPECT_EQ(Shown(popup), "60:00");
  // The label is right immediately after the tap, while the take button is checked only after half
  // a second of frames.
  Run(0.5f);
  EXPECT_TRUE(popup->btnGotReward->enabled());
}

TEST_F(OnlinePopup, ClosingStopsTheRefresh) {
  sys()->SetCurrentTimeSpan(TimeSpan::FromSeconds(10));
  auto popup = sys()->ShowPopup();
  Tap(popup->view->m_OnlineDuration->m_x);
  // The shared pointer keeps the controller and its label readable after closing. An active
  // refresh would have moved the text on to 00:12.
  Run(2.0f);
  EXPECT_EQ(Shown(popup), "00:10");
}
#endif
