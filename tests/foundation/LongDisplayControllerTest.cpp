// The daily-feature column over the real main screen package.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "features/OnlineTimeSpan.h"
#include "features/TurnTable.h"
#include "features/MissionController.h"
#include "foundation/LongDisplayController.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/ui/UI.h"
#include "support/FeatureWorld.h"

namespace {

class Column : public FeatureWorld {
 protected:
  void SetUp() override {
    FeatureWorld::SetUp();
    // Puts the default readers back first, so the packages are not read through a reader that
    // another test has set.
    fgui::UIPackage::ResetReaders();
    ASSERT_TRUE(RegisterUiPackages(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets", true));
  }
  void TearDown() override {
    // The column goes first, while its view, the UI root and the packages still exist, and the
    // world it listens to goes last.
    column.reset();
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);  // the popups its taps opened
    fgui::UIPackage::RemoveAllPackages();
    FeatureWorld::TearDown();
  }
  void Make() { column = std::make_unique<LongDisplayController>(MainPage::UI_LongDisplayButton::CreateInstance()); }
  std::string Label() const { return column->onlineIncome->m_time->text(); }
  bool OnlineButtonShown() const { return column->view->m_BtnOnlineIcon->visible(); }

  std::unique_ptr<LongDisplayController> column;
};

}  // namespace

// The tick handler takes the seconds and RefreshText writes them, which is why the label is read
// after both. The full hour is the exception: there the handler writes the label itself.
TEST_F(Column, TheOnlineLabelCountsMinutesAndSecondsAndStopsAtTheHour) {
  Make();
  column->RefreshText();
  EXPECT_EQ(Label(), "");  // nothing before the first tick
  Run(1.0f);
  column->RefreshText();
  EXPECT_EQ(Label(), "00:01");
  Run(1.0f);
  column->RefreshText();
  EXPECT_EQ(Label(), "00:02");
  // 75 seconds are 1 * 60 + 15, shown as 01:15. Calling the handler directly avoids running the
  // world for that long.
  column->onlineSystemTickHandle(75);
  column->RefreshText();
  EXPECT_EQ(Label(), "01:15");
  column->onlineSystemTickHandle(9 * 60 + 5);
  column->RefreshText();
  EXPECT_EQ(Label(), "09:05");
  column->onlineSystemTickHandle(3600);
  EXPECT_EQ(Label(), "60:00 ");  // one frame with a blank, so the same text redraws
  column->RefreshText();
  EXPECT_EQ(Label(), "60:00");
  // 3700 seconds would read 61:40; the label stays at the hour instead.
  column->onlineSystemTickHandle(3700);
  column->RefreshText();
  EXPECT_EQ(Label(), "60:00");
}

TEST_F(Column, TheOnlineButtonHidesOnceTheRewardIsTakenAndReturnsOnANewDay) {
  // Set before the column is made, so this checks the state read at construction. The later
  // SetGot, with the column in place, checks the listener.
  Online().SetGot(true);
  Make();
  EXPECT_FALSE(OnlineButtonShown());
  column.reset();
  Online().SetGot(false);
  Make();
  EXPECT_TRUE(OnlineButtonShown());
  Online().SetGot(true);
  EXPECT_FALSE(OnlineButtonShown());
  // The clock moves to one second past midnight, and asking for the time span lets the record meet
  // the new day.
  SetNow(2024, 3, 8, 0, 0, 1);
  OnlineSubSystem::Instance()->CurrentTimeSpan();
  EXPECT_TRUE(OnlineButtonShown());
}

// A town switch builds a new column: the old one leaves the counter and the record as it found them.
TEST_F(Column, AGoneColumnNoLongerTicksAndTheSaveMarkStays) {
  OnlineTimeSpan& record = Online();
  // Others may already listen to both events, so the counts are compared with their starting
  // values and not with zero.
  const std::size_t ticks = OnlineSubSystem::Instance()->Tick.Count();
  const std::size_t listeners = record.ValueChange.Count();
  Make();
  EXPECT_EQ(OnlineSubSystem::Instance()->Tick.Count(), ticks + 1);
  EXPECT_EQ(record.ValueChange.Count(), listeners + 1);
  column.reset();
  EXPECT_EQ(OnlineSubSystem::Instance()->Tick.Count(), ticks);
  EXPECT_EQ(record.ValueChange.Count(), listeners);

  // A column kept past its screen: its view is disposed, so it lets go at its next call.
  Make();
  auto label = column->onlineIncome->m_time;
  column->view->Dispose();
  // The column still exists but its view does not. The next tick makes it drop its Tick handler
  // and its text reference.
  Run(2.0f);
  EXPECT_EQ(OnlineSubSystem::Instance()->Tick.Count(), ticks);
  EXPECT_FALSE(column->text);
  // The ValueChange listener is let go separately, when that event next calls it.
  Online().SetGot(true);
  EXPECT_EQ(record.ValueChange.Count(), listeners);
}

// Compares the features by identity: the second tap must put a new object in the same member
// instead of reusing the one already there.
TEST_F(Column, EachTapOpensANewFeatureAndTheColumnKeepsTheLast) {
  Make();
  column->view->m_BtnTurntableIcon->FireClick(false);
  auto first = column->turntable;
  column->view->m_BtnTurntableIcon->FireClick(false);
  EXPECT_TRUE(first && column->turntable && column->turntable != first);
  column->view->m_BtnDailyMission->FireClick(false);
  auto mission = column->mission;
  column->view->m_BtnDailyMission->FireClick(false);
  EXPECT_TRUE(mission && column->mission != mission);
}

TEST_F(Column, TheBadgesSitOnTheButtonsNotifyChildren) {
  Make();
  auto signDot = column->dailySignBtn->GetChild("Notify");
  auto onlineDot = column->view->m_BtnOnlineIcon->GetChild("Notify");
  ASSERT_TRUE(signDot && onlineDot);
  // Both dots start at the opposite of what is expected, so the test passes only if the column
  // itself sets them.
  signDot->SetVisible(false);
  onlineDot->SetVisible(true);
  Run(1.0f);
  EXPECT_TRUE(signDot->visible());    // nothing signed today
  EXPECT_FALSE(onlineDot->visible());  // one second online
}
#endif
