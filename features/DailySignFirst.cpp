/*
 * Shows and pays the first-cycle popup. Open builds it, wires the buttons and draws it; a tap then
 * goes through the base's slot check into GetReward or GetDoubleReward, which pay and record the
 * sign, after which the base marks the slot and redraws through Show. The two reward methods do
 * not check for themselves that today is unsigned.
 */
#include "features/DailySignFirst.h"

#include "data/Calculator.h"
#include "delivery/DeliverymanMgr.h"
#include "features/SignPopupViews.h"
#include "platform/ui/UI.h"
#include "views/SignIn/UI_GetCharacter.h"

DailySignFirst::DailySignFirst() : DailySignPopup<SignIn::UI_SignInPopup_first>("SignInPopup_first") {
  ReadRow();
  weekSigns = DailySign::WeekMarks();
  if (const auto& p = view->m_Popup_first) {
    const auto slots = sign_views::Slots(*p);
    // The hero slots 1, 3 and 6, counted from zero, get no coin text.
    for (int i : {0, 2, 4, 5}) sign_views::SetAmount(slots[i], Calculator::GoldToString(SlotMoney(i)));
  }
}

std::shared_ptr<DailySignFirst> DailySignFirst::Open() {
  auto popup = std::make_shared<DailySignFirst>();
  // Wire calls shared_from_this, so it needs the finished shared_ptr and cannot run in the
  // constructor.
  popup->Wire(popup->view->m_Popup_first);
  popup->RefreshView();
  engine::Log::Info("DailySign: first-cycle sign-in popup opened");
  return popup;
}

void DailySignFirst::RefreshView() {
  const auto& p = view->m_Popup_first;
  if (!p) return;
  sign_views::ShowMarks(sign_views::Slots(*p), weekSigns);
  auto today = DailySign::Today();
  int page = 0;
  if (today && today->DailySignMark == DailySignMark::Got) page = 1;
  else if (const int slot = CurrentSlot(); slot == 1 || slot == 3 || slot == 6) page = 2;  // a hero today
  if (p->m_Button && p->m_Button->m_c1) p->m_Button->m_c1->SetSelectedIndex(page);
}

bool DailySignFirst::GetReward(int day) {
  // The day counts from zero, so case 1 is the second slot and gives the first hero.
  switch (day) {
    case 1: AddCharacter(kHeroes[0].name, kHeroes[0].url); break;
    case 3: AddCharacter(kHeroes[1].name, kHeroes[1].url); break;
    case 6: AddCharacter(kHeroes[2].name, kHeroes[2].url); break;
    default: sign_views::PayCoins(SlotMoney(day)); break;
  }
  DailySign::Sign();
  return true;
}

bool DailySignFirst::GetDoubleReward(int day) {
  // Hero slots are included: a slot amount of 500 pays 1000 and hires nobody.
  sign_views::PayCoins(SlotMoney(day) * Money(2));
  DailySign::Sign();
  return true;
}

void DailySignFirst::AddCharacter(const std::string& name, const std::string& url) {
  auto reveal = SignIn::UI_GetCharacter::CreateInstance();
  if (reveal && reveal->view) {
    auto root = fgui::GRoot::inst();
    reveal->view->MakeFullScreen();
    root->AddChild(reveal->view);
    if (reveal->m_name) reveal->m_name->SetText(name);
    if (reveal->m_character) reveal->m_character->SetUrl(url);
    // The handler is stored in the view itself; a strong handle there would keep the view alive
    // through its own handler.
    std::weak_ptr<fgui::GComponent> weak = reveal->view;
    reveal->view->onClick.Set([weak] {
      engine::Log::Info("DailySign: hero reveal closed");
      if (auto v = weak.lock()) v->Dispose();
    });
  }
  DeliverymanMgr* riders = DeliverymanMgr::Instance();
  if (!riders) {
    engine::Log::Warning("DailySign: no rider manager to hire the hero " + name);
    return;
  }
  if (riders->CreateNewDeliveryman(name)) engine::Log::Info("DailySign: hero rider " + name + " hired");
}
