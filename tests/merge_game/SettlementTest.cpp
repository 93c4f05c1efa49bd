// The settlement after a game: the count-up, the pay (doubled after an advert) and the way back to the
// town, paid once however the buttons are pressed.
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "data/TableRows.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "merge_game/SettlementPop.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRichTextField.h"
#include "tests/merge_game/MergeWorld.h"
#include "views/SyntheticTakeout/UI_BtnAdvertisement.h"
#include "views/SyntheticTakeout/UI_BtnReturn.h"

namespace {

// Each test ends a game through End(), presses a button and lets the world run past the passage
// before it looks at the gold.
class Settlement : public MergeWorld {
protected:
  // Ends a game of `points`; the settlement is open.
  SettlementPop& End(int points) {
    Enter();
    // The points have to be in place before GameOver(), which opens the settlement that reckons
    // the pay from them.
    Game().winGameCount = points;
    Game().GameOver();
    return *Game().settlement;
  }
  // Reads through the row without a check, so it suits only tests whose management level has one.
  Money Reward() { return MergeGameMain3D::FoodNumberRow()->PackageReward; }
  Money Gold() { return Company::Instance()->Gold(); }
  static void Press(const std::shared_ptr<UiView>& button) {
    // Clicks the button object itself rather than queueing input, so two presses can fall in the
    // same frame.
    std::dynamic_pointer_cast<fgui::GButton>(button->view)->FireClick(false);
  }
  std::string Income(SettlementPop& pop) { return pop.View()->m_InCome->text(); }
};

}  // namespace

TEST_F(Settlement, NoPointShowsPlusZeroAndPaysNothingEitherWay) {
  // Both ways out run in one world. The second round can enter again because the first one ended
  // back on page 0.
  for (bool advert : {false, true}) {
    SCOPED_TRACE(advert);
    SettlementPop& pop = End(0);
    world.Run(0.05f);
    EXPECT_EQ(Income(pop), std::string(SettlementPop::kIncomeIcon) + " + 0");
    const Money before = Gold();
    Press(advert ? std::static_pointer_cast<UiView>(pop.View()->m_BtnAdvertisement)
                 : std::static_pointer_cast<UiView>(pop.View()->m_BtnReturn));
    world.Run(1.2f);
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(MergeGameMain3D::IsActive());
  }
}

TEST_F(Settlement, ThreePointsCountUpAtQuarterSecondsAndPayThreeTimesTheReward) {
  SettlementPop& pop = End(3);
  EXPECT_EQ(pop.pr, Reward() * Money(3));
  const std::string icon = SettlementPop::kIncomeIcon;
  world.Run(0.3f);
  EXPECT_EQ(Income(pop), icon + " +" + Calculator::GoldToString(Money(1)) + " k");
  world.Run(0.25f);
  EXPECT_EQ(Income(pop), icon + " +" + Calculator::GoldToString(Money(2)) + " k");
  world.Run(0.25f);
  EXPECT_EQ(Income(pop), icon + " +" + Calculator::GoldToString(Money(3)) + " k");
  const Money before = Gold();
  Press(pop.View()->m_BtnReturn);
  // No frame has run since the press: the page changes and the view is disposed within the click
  // itself. The gold follows between 0.9 and 1.1 s later.
  EXPECT_EQ(Page(), 4);
  EXPECT_TRUE(pop.View()->view->IsDisposed());
  world.Run(0.9f);
  EXPECT_EQ(Gold(), before);  // paid after the passage
  world.Run(0.2f);
  EXPECT_EQ(Gold(), before + Reward() * Money(3));
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(MergeGameMain3D::IsActive());
  EXPECT_FALSE(MergeGameMain3D::isGame);
}

TEST_F(Settlement, TheAdvertDoublesThePay) {
  SettlementPop& pop = End(3);
  // One second lets the count reach its end at 0.75 s, so the press comes after it.
  world.Run(1.0f);
  const Money before = Gold();
  Press(pop.View()->m_BtnAdvertisement);
  world.Run(1.2f);
  EXPECT_EQ(Gold(), before + Reward() * Money(6));
}

TEST_F(Settlement, ATapDuringTheCountUpStopsItAndPaysInFullOnce) {
  SettlementPop& pop = End(3);
  world.Run(0.3f);
  const Money before = Gold();
  Press(pop.View()->m_BtnReturn);
  Press(pop.View()->m_BtnReturn);
  // Goes past the buttons with the doubled pay. The first press has already settled the amount, so
  // this must add nothing.
  pop.clickHandler(pop.pr * Money(2));
  // Now 0.9 s after the opening, an unstopped count would show 3. It still shows 1, though the
  // full pay for 3 is due.
  world.Run(0.6f);
  EXPECT_EQ(Income(pop), std::string(SettlementPop::kIncomeIcon) + " +" + Calculator::GoldToString(Money(1)) + " k");
  world.Run(0.6f);
  EXPECT_EQ(Gold(), before + Reward() * Money(3));
  // Finishing again after the game over opens no second settlement.
  Game().GameOver();
  EXPECT_EQ(Game().settlement.get(), &pop);
}

TEST_F(Settlement, AManagementLevelWithoutARowPaysNothingAndStaysSound) {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* room = inside->GetRoom(RoomBase::RoomType::Management);
  // Set before the game ends, so the settlement meets the missing row when it opens. With 2 points
  // scored, a pay of nothing can come only from the reward.
  room->data->SetLevel(999);
  SettlementPop& pop = End(2);
  EXPECT_EQ(pop.once, Money(0));
  EXPECT_EQ(MergeGameItemGroup3D::Cap(), 4);
  const Money before = Gold();
  Press(pop.View()->m_BtnReturn);
  world.Run(1.2f);
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(Page(), 0);
}

TEST_F(Settlement, ANewEntryAfterTheSettlementStartsAnEmptyGame) {
  MergeGameItemGroup3D::capOverride = 4;
  SettlementPop& pop = End(1);
  // Leaves a falling piece in the tray after the game over, so the next entry has something to
  // clear away.
  Put(1, 1, {0, FloorTop() + 0.08f, 0});
  Press(pop.View()->m_BtnReturn);
  world.Run(1.2f);
  ASSERT_EQ(Page(), 0);
  Enter();
  EXPECT_EQ(Game().WinGameCount(), 0);
  EXPECT_LE(Pieces(), 1);  // at most the box waiting at the top
  for (auto* item : Game().itemContainer->GetComponentsInChildren<MergeGameItem3D>(true)) EXPECT_FALSE(item->isActive);
  EXPECT_EQ(Page(), 5);
}
