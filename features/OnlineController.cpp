/*
 * Shows today's online time, pays the reward for a full hour and sells extra minutes for an
 * advert. Open builds the popup, wires its buttons and starts Refresh, which calls TickHandle
 * until the popup is closed or gone. The time itself lives in the subsystem; the popup only reads
 * it or asks for more. Dispose sets the shared taskCtx flag, which is how Refresh learns of the
 * closing.
 */
#include "features/OnlineController.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "features/ManagementLevel.h"
#include "features/OnlineGotRewardEffect.h"
#include "features/OnlineSubSystem.h"
#include "features/OnlineTimeSpan.h"
#include "foundation/AdManager.h"
#include "foundation/LongDisplayController.h"
#include "headquarters/Company.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "views/OnlineDuration/UI_Bar.h"
#include "views/OnlineDuration/UI_OnlineDuration.h"

// Fixes the reward from the management level at this moment; without a table row, money keeps its
// default value. The handlers are wired in Open, because no shared pointer to the object exists
// during construction.
OnlineController::OnlineController(OnlineSubSystem* system)
    : PopupController<OnlineDuration::UI_OnlineDurationPopup>("OnlineDuration", "OnlineDurationPopup", CreateWay::FUI),
      sys(system) {
  View();
  DataManager* town = DataManager::Instance();
  const int level = ManagementLevel();
  if (const OnlineTimeRow* row = town ? town->DataTablesHelper().QueryOnlineTimeRowByLevel(level) : nullptr)
    money = row->OnlineTimeMoney;
  else engine::Log::Warning("OnlineController: no OnlineTime row for management level " + std::to_string(level));
}

// When the content is missing the popup is still returned, but with no handlers and no refresh.
std::shared_ptr<OnlineController> OnlineController::Open(OnlineSubSystem* system) {
  auto popup = std::make_shared<OnlineController>(system);
  const auto& frame = popup->view ? popup->view->m_OnlineDuration : nullptr;
  if (!frame) {
    engine::Log::Warning("OnlineController: the online popup has no content");
    return popup;
  }
  std::weak_ptr<OnlineController> weak = popup;
  if (frame->m_x && frame->m_x->view) frame->m_x->view->onClick.Set([weak] {
    if (auto self = weak.lock()) {
      engine::Log::Info("OnlineController: popup closed");
      self->Dispose();
    }
  });
  popup->bar = frame->m_Bar;
  if (popup->bar) popup->theBar = std::dynamic_pointer_cast<fgui::GProgressBar>(popup->bar->view);
  if (frame->m_BtnReceive) popup->btnGotReward = frame->m_BtnReceive->view;
  if (frame->m_BtnIncreaseDuration) popup->btnInCrease = frame->m_BtnIncreaseDuration->view;
  // The popup lives as long as its buttons, which its closing clears; the subsystem keeps the last one.
  if (popup->btnGotReward) popup->btnGotReward->onClick.Set([popup] { popup->GetRewardHandle(); });
  if (popup->btnInCrease) popup->btnInCrease->onClick.Set([popup] { popup->InCreaseHandle(); });
  // Refresh waits before its first tick, so this call gives the bar and buttons their state at
  // opening.
  popup->TickHandle();
  if (auto* e = engine::Engine::Current()) e->StartTask(Refresh(weak, popup->taskCtx));
  if (popup->bar && popup->bar->m_Reward && popup->bar->m_Reward->m_quantity)
    popup->bar->m_Reward->m_quantity->SetText(Calculator::GoldToString(popup->money));
  engine::Log::Info("OnlineController: online reward popup opened");
  return popup;
}

// Capped at an hour: 3725 s is shown as 3600 s.
std::string OnlineController::SpanText(TimeSpan t) {
  const std::int64_t s = t.TotalSeconds();
  return LongDisplayController::OnlineText(s >= 3600 ? 3600 : static_cast<int>(s));
}

void OnlineController::SetSpan(TimeSpan t) {
  if (bar && bar->m_BgTime && bar->m_BgTime->m_time) bar->m_BgTime->m_time->SetText(SpanText(t));
  if (theBar) theBar->SetValue(static_cast<float>(t.TotalSeconds()));
}

void OnlineController::btnEnable(const std::shared_ptr<fgui::GObject>& button, bool flag) {
  if (button) button->SetEnabled(flag);
}

// Exactly one of the two buttons is enabled at a time. With a bar maximum of 3600, 3599 s enables
// the advert and 3600 s the reward. Without a progress bar, full stays false.
void OnlineController::TickHandle() {
  if (!sys) return;
  const TimeSpan now = sys->CurrentTimeSpan();
  SetSpan(now);
  const bool full = theBar && theBar->max() <= static_cast<float>(now.TotalSeconds());
  btnEnable(btnGotReward, full);
  btnEnable(btnInCrease, !full);
}

// Holds the popup weakly, so the loop does not keep it alive, and shares the flag, which stays
// readable after the popup is gone.
engine::Task OnlineController::Refresh(std::weak_ptr<OnlineController> self, std::shared_ptr<bool> cancelled) {
  while (!*cancelled) {
    co_await engine::Delay{kRefreshSeconds};
    // The popup may have been closed during the wait.
    if (*cancelled) break;
    auto popup = self.lock();
    if (!popup) break;
    popup->TickHandle();
  }
}

// The checks for a taken reward, the hour and the headquarters all come before the payment, so a
// refused press changes neither the gold nor the taken mark and leaves the popup open.
void OnlineController::GetRewardHandle() {
  if (!sys) return;
  OnlineTimeSpan& today = sys->TodayOnline();
  if (today.Got()) {
    engine::Log::Info("OnlineController: today's online reward is taken already");
    return;
  }
  // The bar's state may be half a second old: the hour is checked again here.
  if (sys->CurrentTimeSpan() < TimeSpan::FromSeconds(OnlineSubSystem::kLimitSeconds)) {
    engine::Log::Info("OnlineController: the online reward needs an hour online; nothing paid");
    return;
  }
  Company* company = Company::Instance();
  if (!company) {
    engine::Log::Warning("OnlineController: no headquarters to pay the online reward");
    return;
  }
  company->SetGoldByHand(company->GoldByHand() + money);
  today.SetGot(true);
  engine::Log::Info("OnlineController: online reward taken, +" + Calculator::GoldToString(money));
  Dispose();
  OnlineGotRewardEffect::Create()->EffectRun();
}

// Adds 10 * 60 = 600 s when the advert reports back. If the popup is gone by then, nothing is
// added. The bar changes at once, the buttons at the next refresh.
void OnlineController::InCreaseHandle() {
  std::weak_ptr<OnlineController> weak = weak_from_this();
  // Paid whatever the advert reports.
  AdManager::ShowAd_Express_H([weak](bool) {
    auto self = weak.lock();
    if (!self || !self->sys) return;
    self->sys->InCreaseTime(TimeSpan::FromSeconds(kAdvertMinutes * 60));
    self->SetSpan(self->sys->CurrentTimeSpan());
    engine::Log::Info("OnlineController: +10 minutes online, now " + SpanText(self->sys->CurrentTimeSpan()));
  });
}

void OnlineController::Dispose() {
  PopupController<OnlineDuration::UI_OnlineDurationPopup>::Dispose();
  *taskCtx = true;
}
