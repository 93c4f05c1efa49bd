/*
 * Reduces the two sign-in popup classes to one array of seven slots. The Slots overloads fill it
 * in reward order, and SetAmount and ShowMarks write to it, passing over null parts. PayCoins
 * stands apart: it adds money to the company's gold.
 */
#include "features/SignPopupViews.h"

#include "headquarters/Company.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "views/SignIn/UI_Popup.h"
#include "views/SignIn/UI_Popup_first.h"

namespace sign_views {
namespace {

template <class V>
Slot Of(const std::shared_ptr<V>& v) {
  Slot s;
  if (!v) return s;
  s.c1 = v->m_c1;
  // Decided at compile time: a view class without m_AmountOfMoney still compiles and leaves amount
  // null.
  if constexpr (requires { v->m_AmountOfMoney; }) s.amount = v->m_AmountOfMoney;
  return s;
}

}  // namespace

Slots7 Slots(const SignIn::UI_Popup& p) {
  return {Of(p.m_Reward1), Of(p.m_Reward2), Of(p.m_Reward3), Of(p.m_Reward4),
          Of(p.m_Reward5), Of(p.m_Reward6), Of(p.m_Reward7)};
}

Slots7 Slots(const SignIn::UI_Popup_first& p) {
  return {Of(p.m_Reward1), Of(p.m_Reward2_first), Of(p.m_Reward3), Of(p.m_Reward4_first),
          Of(p.m_Reward5), Of(p.m_Reward6),       Of(p.m_Reward7_first)};
}

void SetAmount(const Slot& slot, const std::string& text) {
  if (slot.amount) slot.amount->SetText(text);
}

void ShowMarks(const Slots7& slots, const std::vector<DailySignMark>& marks) {
  // The shorter list decides: with 3 marks only slots 0 to 2 change.
  for (std::size_t i = 0; i < slots.size() && i < marks.size(); ++i)
    if (slots[i].c1) slots[i].c1->SetSelectedIndex(static_cast<int>(marks[i]));
}

void PayCoins(const Money& amount) {
  Company* company = Company::Instance();
  if (!company) {
    engine::Log::Warning("DailySign: no headquarters to pay the sign-in coins");
    return;
  }
  company->SetGoldByHand(company->GoldByHand() + amount);
}

}  // namespace sign_views
