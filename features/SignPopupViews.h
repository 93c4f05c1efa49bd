#pragma once
// The seven slot views of either sign-in popup, seen alike: the look controller and, on coin slots,
// the amount text.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/Money.h"
#include "data/SignRecords.h"

namespace fgui {
class Controller;
class GTextField;
}  // namespace fgui
namespace SignIn {
class UI_Popup;
class UI_Popup_first;
}  // namespace SignIn

namespace sign_views {

struct Slot {
  std::shared_ptr<fgui::Controller> c1;          // 0 not signed, 1 today's slot, 2 signed
  std::shared_ptr<fgui::GTextField> amount;      // none on a hero slot
};
using Slots7 = std::array<Slot, 7>;

Slots7 Slots(const SignIn::UI_Popup& popup);
Slots7 Slots(const SignIn::UI_Popup_first& popup);
void SetAmount(const Slot& slot, const std::string& text);
void ShowMarks(const Slots7& slots, const std::vector<DailySignMark>& marks);
// Adds the coins as a reward; nothing without a headquarters.
void PayCoins(const Money& amount);

}  // namespace sign_views
