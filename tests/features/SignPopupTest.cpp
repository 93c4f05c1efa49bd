// The sign-in popups over the real "SignIn" package: the marks, the amounts, the buttons, the cycle.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "data/Calculator.h"
#include "features/DailySign.h"
#include "features/DailySignFirst.h"
#include "features/DailySignNormal.h"
#include "support/DailyPopupWorld.h"
#include "views/SignIn/UI_Popup.h"
#include "views/SignIn/UI_Popup_first.h"

namespace {

using Marks = std::vector<DailySignMark>;
// Formats with the game's own formatter, so a label check fixes the amount and not the way it is
// written.
std::string Gold(int n) { return Calculator::GoldToString(Money(n)); }
constexpr auto N = DailySignMark::Normal, C = DailySignMark::Current, G = DailySignMark::Got;

// Drives the popups by their buttons on a set date and reads the outcome from the popup's
// weekSigns, the company's gold and the sign-in history.
class SignPopup : public DailyPopupWorld {
 protected:
  // A reference to the one global history, which all open popups share.
  static SignRecords& History() { return *GlobalDataManager::GlobalData().SignRecords; }
  // The cast gives null when Create made the other kind, so a check for a popup also checks which
  // cycle is running.
  std::shared_ptr<DailySignFirst> First() { return std::dynamic_pointer_cast<DailySignFirst>(DailySign::Create()); }
  std::shared_ptr<DailySignNormal> Normal() { return std::dynamic_pointer_cast<DailySignNormal>(DailySign::Create()); }
  // Signs through the first-cycle popup's sign button on that day (March 2024).
  void SignOn(int day) {
    // The date comes first because the popup's marks depend on the day on which it is created.
    SetNow(2024, 3, day, 12);
    auto popup = DailySign::Create();
    ASSERT_TRUE(popup);
    if (auto f = std::dynamic_pointer_cast<DailySignFirst>(popup)) Tap(f->view->m_Popup_first->m_Button->m_BtnSignIn);
    else Tap(std::dynamic_pointer_cast<DailySignNormal>(popup)->view->m_Popup->m_Button->m_BtnSignIn);
  }
};

}  // namespace

TEST_F(SignPopup, ANewGameOpensTheFirstCycleWithSlotOneToSignAndCoinsOnItsCoinSlots) {
  DailySign::Today();  // the history begins
  History().Init();
  auto popup = First();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->weekSigns, (Marks{C, N, N, N, N, N, N}));
  const auto& p = popup->view->m_Popup_first;
  EXPECT_EQ(p->m_Reward1->m_AmountOfMoney->text(), Gold(100));
  EXPECT_EQ(p->m_Reward3->m_AmountOfMoney->text(), Gold(300));
  EXPECT_EQ(p->m_Reward6->m_AmountOfMoney->text(), Gold(600));
  EXPECT_EQ(p->m_Reward1->m_c1->selectedIndex(), 1);
  // The button row's page follows the slot: 0 for coins to sign for, 1 when today is already
  // signed, 2 when the slot is a hero.
  EXPECT_EQ(p->m_Button->m_c1->selectedIndex(), 0);

  // With the gold at zero, the later total is the reward itself.
  company->SetGold(Money(0));
  Tap(p->m_Button->m_BtnSignIn);
  EXPECT_EQ(company->Gold(), Money(100));
  EXPECT_EQ(popup->weekSigns, (Marks{G, N, N, N, N, N, N}));
  EXPECT_EQ(p->m_Button->m_c1->selectedIndex(), 1);
  Tap(p->m_Button->m_BtnSignIn);  // today is signed: nothing
  Tap(p->m_Button->m_BtnDouble);
  // Had either extra tap paid, the total would be above 100.
  EXPECT_EQ(company->Gold(), Money(100));
  EXPECT_EQ(History().datas.size(), 1u);
}

// Days without a sign-in are skipped; the same day twice signs once.
TEST_F(SignPopup, SignInsSpreadOverAWeekFillTheSlotsInOrder) {
  SignOn(7);
  SignOn(7);
  SignOn(9);
  SignOn(13);
  // Four calls on the 7th, 7th, 9th and 13th leave three records, so index 2 is the 13th.
  ASSERT_EQ(History().datas.size(), 3u);
  EXPECT_EQ(History().datas[2]->DateTime, DateTime::FromParts(2024, 3, 13));
  SetNow(2024, 3, 14, 8);
  auto popup = First();
  // The slot follows the number of sign-ins and not the calendar: three records make slot 4
  // current on the 14th.
  EXPECT_EQ(popup->weekSigns, (Marks{G, G, G, C, N, N, N}));
  // Slot 4 is a hero: the button row says so, and the sign button gives the rider, no coins.
  EXPECT_EQ(popup->view->m_Popup_first->m_Button->m_c1->selectedIndex(), 2);
  company->SetGold(Money(0));
  // Counted with the popup already open, so the difference is the reveal view alone.
  const int before = OnRoot();
  Tap(popup->view->m_Popup_first->m_Button->m_BtnSignIn);
  EXPECT_EQ(company->Gold(), Money(0));
  EXPECT_EQ(OnRoot(), before + 1);  // the rider's reveal view
  EXPECT_EQ(History().datas.size(), 4u);
}

TEST_F(SignPopup, TheDoubleButtonPaysTwiceTheRowReadAtOpening) {
  auto popup = First();
  // Raised after opening, so the payment must still be twice the 100 read then.
  inside->GetRoom(RoomBase::RoomType::Management)->SetLevel(2);
  company->SetGold(Money(0));
  Tap(popup->view->m_Popup_first->m_Button->m_BtnDouble);
  EXPECT_EQ(company->Gold(), Money(200));
  EXPECT_FALSE(DailySign::IsFirstThisDay());
}

TEST_F(SignPopup, TwoOpenPopupsPayOnceForTheDay) {
  auto one = First();
  auto two = First();
  company->SetGold(Money(0));
  Tap(one->view->m_Popup_first->m_Button->m_BtnSignIn);
  // This popup was opened before the other one signed, so it has to consult the history at the tap
  // and not its own marks.
  Tap(two->view->m_Popup_first->m_Button->m_BtnSignIn);
  Tap(two->view->m_Popup_first->m_Button->m_BtnDouble);
  EXPECT_EQ(company->Gold(), Money(100));
  EXPECT_EQ(History().datas.size(), 1u);
  EXPECT_EQ(two->weekSigns, (Marks{G, N, N, N, N, N, N}));  // shown as the history says
}

TEST_F(SignPopup, ASeventhSignInEndsTheFirstCycleOnTheNextDay) {
  // An ASSERT inside SignOn leaves only that helper, so the size check below is what stops this
  // test when a day went wrong.
  for (int d = 1; d <= 7; ++d) SignOn(d);
  ASSERT_EQ(History().datas.size(), 7u);
  // Later on the seventh day the full first cycle is still shown. The change comes with the date.
  SetNow(2024, 3, 7, 20);
  auto same = First();
  ASSERT_TRUE(same);
  EXPECT_EQ(same->weekSigns, Marks(7, G));
  EXPECT_EQ(same->view->m_Popup_first->m_Button->m_c1->selectedIndex(), 1);
  SetNow(2024, 3, 8, 9);
  auto next = Normal();
  ASSERT_TRUE(next);
  EXPECT_FALSE(History().isFirst);
  EXPECT_EQ(next->weekSigns, (Marks{C, N, N, N, N, N, N}));
  EXPECT_EQ(next->view->m_Popup->m_Reward2->m_AmountOfMoney->text(), Gold(200));  // coins on every slot
  company->SetGold(Money(0));
  Tap(next->view->m_Popup->m_Button->m_BtnDouble);
  // Twice the 100 coins of slot one.
  EXPECT_EQ(company->Gold(), Money(200));
}

TEST_F(SignPopup, TheCloseButtonClosesAfterHalfASecondAndTheButtonsThenDoNothing) {
  auto popup = First();
  // Held separately so that its disposal can be checked after closing.
  const auto root = popup->view->view;
  Tap(popup->view->m_Popup_first->m_closeButton);
  EXPECT_EQ(popup->view->m_c1->selectedIndex(), 1);
  Tap(popup->view->m_Popup_first->m_Button->m_BtnSignIn);
  EXPECT_TRUE(DailySign::IsFirstThisDay());
  // A quarter second is before the close and 0.75 s in total is past it.
  Run(0.25f);
  EXPECT_FALSE(root->IsDisposed());
  Run(0.5f);
  EXPECT_TRUE(root->IsDisposed());
}
#endif
