// The daily-mission popup over the real "DailyTask" package: rows, takes, the done count, the bonus.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "features/DailyMissionData.h"
#include "features/MissionController.h"
#include "support/DailyPopupWorld.h"
#include "views/DailyTask/UI_TaskBar.h"

namespace {

class MissionPopup : public DailyPopupWorld {
 protected:
  DailyMissionSubSystem* sys() { return DailyMissionSubSystem::Instance(); }
  // Earn 100, spend 50 and deliver 2: the three missions of the test table done.
  void DoAll() {
    company->SetGold(company->Gold() + Money(100));
    company->GoldCost(Money(50));
    company->AddOrderCount(2);
  }
  // ASSERT_TRUE cannot be used in a function that returns a value, so a popup that fails to open
  // is reported here and the null still reaches the caller.
  std::shared_ptr<MissionController> Open() {
    auto popup = MissionController::Open(sys());
    EXPECT_TRUE(popup);
    return popup;
  }
  static std::shared_ptr<DailyTask::UI_BtnMoney> Bonus(const std::shared_ptr<MissionController>& p) {
    return p->view->m_n0->m_BtnMoney;
  }
  static std::shared_ptr<fgui::GList> List(const std::shared_ptr<MissionController>& p) { return p->view->m_n0->m_Content; }
  // Wraps the list child anew on each call. A take redraws the list, so tests ask for the row
  // again instead of keeping an earlier wrapper.
  static std::shared_ptr<DailyTask::UI_TaskBar> Row(const std::shared_ptr<MissionController>& p, int i) {
    return DailyTask::UI_TaskBar::CreateInstance(List(p)->GetChildAt(i)->asCom());
  }
};

}  // namespace

TEST_F(MissionPopup, RowsShowEachMissionAndATakePaysOnceAndRedrawsTheList) {
  auto popup = Open();
  ASSERT_EQ(List(popup)->numItems(), 3);
  company->SetGold(company->Gold() + Money(100));  // the earning mission is done
  int earn = -1;
  // The row is looked up by mission type because the test does not rely on the order of the draw.
  // The index in the mission list is also the row index.
  for (int i = 0; i < 3; ++i)
    if (sys()->missons[i]->MissionType() == MissionType::TakeMoney) earn = i;
  ASSERT_GE(earn, 0);
  // Draws the rows now, so the finished mission shows without waiting for the popup's own refresh.
  List(popup)->RefreshVirtualList();
  auto row = Row(popup, earn);
  EXPECT_EQ(row->m_title->text(), "Earn");
  EXPECT_EQ(row->m_MoneyText->text(), Calculator::GoldToString(Money(2000)));
  // Page 1 is the look of a reward ready to take. After the take the same controller stands on
  // page 2.
  EXPECT_EQ(row->m_c1->selectedIndex(), 1);
  const Money before = company->Gold();
  Tap(row->m_BtnReceive);
  // The second tap goes to the redrawn row of the same mission and must not add to the balance.
  Tap(Row(popup, earn)->m_BtnReceive);
  EXPECT_EQ(company->Gold(), before + Money(2000));
  EXPECT_EQ(Row(popup, earn)->m_c1->selectedIndex(), 2);
}

TEST_F(MissionPopup, AllDoneOpensTheBonusWhichPaysOnceAndGoesInert) {
  // All three are done before the popup opens, so the bonus has to be live from the first drawing,
  // without a refresh.
  DoAll();
  auto popup = Open();
  EXPECT_TRUE(Bonus(popup)->view->touchable());
  EXPECT_TRUE(Bonus(popup)->m_t0->playing());
  EXPECT_EQ(Bonus(popup)->m_money->text(), Calculator::GoldToString(Money(10000)));
  const Money before = company->Gold();
  Tap(Bonus(popup));
  EXPECT_EQ(company->Gold(), before + Money(10000));
  EXPECT_EQ(Bonus(popup)->m_c1->selectedIndex(), 1);
  EXPECT_TRUE(Bonus(popup)->view->onClick.isEmpty());
  // Calls the handler past the button, which has no click listener left. That nothing is paid
  // shows the handler checks the taken mark itself.
  popup->AllMissionCompleteHandler();
  EXPECT_EQ(company->Gold(), before + Money(10000));

  // Reopened the same day: the taken look at once, no handler.
  auto again = Open();
  EXPECT_EQ(Bonus(again)->m_c1->selectedIndex(), 1);
  EXPECT_TRUE(Bonus(again)->view->onClick.isEmpty());
}

TEST_F(MissionPopup, FewerThanThreeDoneKeepTheBonusShutAlsoAtTheTap) {
  // Completes one mission of three, which must not open the bonus.
  company->SetGold(company->Gold() + Money(100));
  auto popup = Open();
  EXPECT_FALSE(Bonus(popup)->view->touchable());
  const Money before = company->Gold();
  Tap(Bonus(popup));  // a tap that reaches it anyway
  EXPECT_EQ(company->Gold(), before);
  EXPECT_FALSE(sys()->CurrentGot());
  company->GoldCost(Money(50));
  company->AddOrderCount(2);
  // Long enough for the open popup to refresh by itself. The bar then counts the finished
  // missions, so it reads 3.
  Run(0.5f);
  EXPECT_TRUE(Bonus(popup)->view->touchable());
  EXPECT_EQ(popup->bar->value(), 3.f);
}

// Between midnight and the next refresh the button still looks live: the tap checks again.
TEST_F(MissionPopup, ABonusTapAfterMidnightPaysNothingForTheNewDay) {
  DoAll();
  auto popup = Open();
  ASSERT_TRUE(Bonus(popup)->view->touchable());
  SetNow(2024, 3, 8, 0, 0, 1);
  Run(5.0f);  // the day check draws new missions
  const Money before = company->Gold();
  // Called directly, so the result does not depend on whether the button has been redrawn. The new
  // day has no finished missions, and the handler must judge by them and not by the look it had
  // before midnight.
  popup->AllMissionCompleteHandler();
  EXPECT_EQ(company->Gold(), before);
}

TEST_F(MissionPopup, AShortTableShowsAsManyRowsAsMissions) {
  Bind([] {
    Sheets s = DailyPopupSheets();
    // Three rows but only two distinct IDs, so the draw yields two missions. The sheet replaces
    // the one of the popup tests, and the new date below makes the day check use it.
    s["DailyMission"] = "MissionID,MissionType,RequiredAmount,TitleText,TextDescription\n"
                        "1,TakeMoney,100,Earn,Earn 100\n1,TakeMoney,100,Earn,Earn 100\n2,Order,2,Orders,Deliver 2\n";
    return s;
  }());
  SetNow(2024, 3, 8, 9);
  Run(5.0f);
  ASSERT_EQ(sys()->missons.size(), 2u);
  auto popup = Open();
  EXPECT_EQ(List(popup)->numItems(), 2);
}

TEST_F(MissionPopup, TheRefreshStopsWhenThePopupCloses) {
  auto popup = Open();
  // Kept apart from the popup, so that the test can still ask the root object whether it was
  // disposed of after closing.
  const auto root = popup->view->view;
  Tap(popup->view->m_n0->m_closeButton);
  EXPECT_EQ(popup->view->m_c1->selectedIndex(), 1);
  // Closing first switches the controller page and disposes of the view later, so the disposal is
  // checked only after this wait.
  Run(0.75f);
  EXPECT_TRUE(root->IsDisposed());
  DoAll();
  Run(1.0f);
  // All three missions are done by now, so a refresh that was still running would have moved the
  // bar to 3.
  EXPECT_EQ(popup->bar->value(), 0.f);
}
#endif
