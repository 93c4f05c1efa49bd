/*
 * Shows the later cycles' popup and pays coins for the slot the shared base hands in. The
 * constructor fixes the marks and amounts, Open wires and draws, and each reward method pays and
 * then records today's sign; whether today is still open is checked by the base beforehand.
 */
#include "features/DailySignNormal.h"

#include "data/Calculator.h"
#include "features/SignPopupViews.h"
#include "headquarters/Company.h"

DailySignNormal::DailySignNormal() : DailySignPopup<SignIn::UI_SignInPopup>("SignInPopup") {
  weekSigns = DailySign::WeekMarks();
  ReadRow();
  if (const auto& p = view->m_Popup) {
    const auto slots = sign_views::Slots(*p);
    for (int i = 0; i < 7; ++i) sign_views::SetAmount(slots[i], Calculator::GoldToString(SlotMoney(i)));
  }
}

std::shared_ptr<DailySignNormal> DailySignNormal::Open() {
  auto popup = std::make_shared<DailySignNormal>();
  popup->Wire(popup->view->m_Popup);
  popup->Refresh();
  engine::Log::Info("DailySign: sign-in popup opened");
  return popup;
}

// Takes the button's state from the history but the marks from weekSigns, so weekSigns must be
// updated before this call.
void DailySignNormal::Refresh() {
  const auto& p = view->m_Popup;
  if (!p) return;
  sign_views::ShowMarks(sign_views::Slots(*p), weekSigns);
  auto today = DailySign::Today();
  const bool signedToday = today && today->DailySignMark == DailySignMark::Got;
  if (p->m_Button && p->m_Button->m_c1) p->m_Button->m_c1->SetSelectedIndex(signedToday ? 1 : 0);
}

bool DailySignNormal::GetReward(int day) {
  sign_views::PayCoins(SlotMoney(day));
  DailySign::Sign();
  return true;
}

bool DailySignNormal::GetDoubleReward(int day) {
  sign_views::PayCoins(SlotMoney(day) * Money(2));
  DailySign::Sign();
  return true;
}
