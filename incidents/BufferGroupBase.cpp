/*
 * Runs one boost offer from icon to expiry. A tap on the icon opens the popup; Cancel only
 * announces the removal, while Receive shows an advert whose callback leads to Granted. Granted
 * applies the kind's effect, sets the state to Running and starts two routines: sandFilter drains
 * the icon for a minute and then delists and disposes the offer, and EffectRun shows the fly-in.
 * The state ties it to the service, whose sweep takes out idle offers and leaves running ones to
 * sandFilter.
 */
#include "incidents/BufferGroupBase.h"

#include <algorithm>

#include "foundation/AdManager.h"
#include "delivery/DeliveryRider.h"
#include "delivery/DeliverymanMgr.h"
#include "foundation/MainPageController.h"
#include "headquarters/Company.h"
#include "incidents/BufferSubSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "town/Resident.h"
#include "town/SceneQuery.h"
#include "views/BUFF/UI_BUFF.h"
#include "views/BUFF/UI_BUFTips.h"
#include "views/BUFF/UI_BuffWindowPopup.h"

namespace {

// Real time in seconds. Without an engine it stays at 0.
double Now() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->RealNow() : 0.0;
}

bool Live(const std::shared_ptr<fgui::GComponent>& v) { return v && !v->IsDisposed(); }

}  // namespace

BufferGroupBase::~BufferGroupBase() = default;

std::shared_ptr<fgui::GComponent> BufferGroupBase::BufferIcon() const { return Icon ? Icon->view : nullptr; }

// Runs after construction, from Make: weak_from_this needs the shared_ptr to exist already, and
// iconUrl is pure virtual until the derived object is complete.
void BufferGroupBase::MakeIcon() {
  Icon = BUFF::UI_BUFF::CreateInstance();
  state = BufferState::Idle;
  if (!Icon || !Icon->view) {
    engine::Log::Error("Boost offer " + PopupTitle + ": no icon component BUFF/BUFF");
    return;
  }
  // The offer owns the icon and the icon owns this handler, so a shared_ptr captured here would
  // form a cycle and keep the offer alive for good.
  std::weak_ptr<BufferGroupBase> weak = weak_from_this();
  Icon->view->onClick.Set([weak] {
    if (auto me = weak.lock()) me->Popup();
  });
  if (auto& b = Icon->m_BUFF) {
    if (b->m_BottomFront) b->m_BottomFront->SetFillAmount(1);
    if (b->m_iconFront) b->m_iconFront->SetUrl(iconUrl());
    if (b->m_iconBack) b->m_iconBack->SetUrl(iconUrl());
  }
}

float BufferGroupBase::Fill() const {
  if (Icon && Icon->m_BUFF && Icon->m_BUFF->m_BottomFront) return Icon->m_BUFF->m_BottomFront->fillAmount();
  return 0;
}

// Stops at 0, because the last frame can overshoot the minute.
void BufferGroupBase::DropFill(float amount) {
  if (!Icon || !Icon->m_BUFF) return;
  auto& b = Icon->m_BUFF;
  // The loaders over it have no fill of their own here: the front image shows the hourglass.
  if (b->m_BottomFront) b->m_BottomFront->SetFillAmount(std::max(0.f, b->m_BottomFront->fillAmount() - amount));
}

void BufferGroupBase::Popup() {
  if (state == BufferState::Running) return;
  // A popup whose view was disposed elsewhere counts as closed, so a new one replaces it.
  if (PopupPanel && Live(PopupPanel->view)) {
    engine::Log::Info("Boost " + PopupTitle + ": its popup is already open");
    return;
  }
  PopupPanel = BUFF::UI_BuffWindowPopup::CreateInstance();
  if (!PopupPanel || !PopupPanel->view || !PopupPanel->m_BuffWindow) {
    engine::Log::Error("Boost " + PopupTitle + ": no popup component BUFF/BuffWindowPopup");
    // Back to null, so the next tap tries again and Cancel and Receive see no open popup.
    PopupPanel.reset();
    return;
  }
  auto root = fgui::GRoot::inst();
  PopupPanel->view->MakeFullScreen();
  root->AddChild(PopupPanel->view);
  auto& w = PopupPanel->m_BuffWindow;
  if (w->m_TextTitle) w->m_TextTitle->SetText(PopupTitle);
  if (w->m_text) w->m_text->SetText(PopupDescription);
  std::weak_ptr<BufferGroupBase> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto me = weak.lock()) me->Cancel();
  };
  if (w->m_closeButton && w->m_closeButton->view) w->m_closeButton->view->onClick.Set(cancel);
  if (w->m_BtnCancel && w->m_BtnCancel->view) w->m_BtnCancel->view->onClick.Set(cancel);
  if (w->m_BtnReceive && w->m_BtnReceive->view)
    w->m_BtnReceive->view->onClick.Set([weak] {
      if (auto me = weak.lock()) me->Receive();
    });
  engine::Log::Info("Boost offer opened: " + PopupTitle);
}

void BufferGroupBase::ClosePopup() {
  if (PopupPanel && Live(PopupPanel->view)) PopupPanel->view->Dispose();
  PopupPanel.reset();
}

// The icon leaves the list; the offer stays listed, idle, until the next sweep takes it out.
void BufferGroupBase::Cancel() {
  if (!PopupPanel) return;  // a second press on the closed popup
  ClosePopup();
  engine::Log::Info("Boost declined: " + PopupTitle);
  // Only the event is raised, with the offer itself as sender. The service's own list is
  // untouched, so the kind still counts as listed and is not drawn again before the sweep.
  if (BufferSubSystem* s = system.Get()) s->OnEventRemove.Raise(this, EventBufferGroup{shared_from_this()});
}

void BufferGroupBase::Receive() {
  // The popup stays open while the advert shows; Granted closes it.
  if (!PopupPanel) return;
  std::weak_ptr<BufferGroupBase> weak = weak_from_this();
  // The grant does not depend on the advert's outcome.
  AdManager::ShowAd_Express_H([weak](bool) {
    if (auto me = weak.lock()) me->Granted();
  });
}

void BufferGroupBase::Granted() {
  // Receive can be pressed again before the advert calls back, so several callbacks may arrive;
  // the first sets Running and the rest end here.
  if (state == BufferState::Running) return;  // one grant per offer
  ClosePopup();
  engine::Log::Info("Boost accepted: " + PopupTitle);
  GetBufferEffect();
  state = BufferState::Running;
  if (Icon && Icon->view) {
    // No popup any more; a tap only says why nothing opens.
    Icon->view->onClick.Set([title = PopupTitle] { engine::Log::Info("Boost " + title + ": already running, no popup"); });
    if (Icon->m_t0) Icon->m_t0->Stop();
    if (Icon->m_BUFF && Icon->m_BUFF->m_t0) Icon->m_BUFF->m_t0->Stop();
  }
  if (engine::Engine* e = engine::Engine::Current()) {
    // Both routines are tied to the offer through a weak owner, which does not itself prolong the
    // offer's life.
    std::weak_ptr<const void> owner = weak_from_this();
    e->StartTask(sandFilter(), owner);
    e->StartTask(EffectRun(), owner);
  }
}

engine::Task BufferGroupBase::sandFilter() {
  const double start = Now();
  while (Now() - start < kDrainSeconds) {
    const double previous = Now();
    co_await engine::NextFrame{};
    // Each frame takes off its share of the minute: a frame of 0.6 s drops 600 / 60000 = 0.01, so
    // the shares add up to a full icon over 60 s.
    DropFill(static_cast<float>((Now() - previous) * 1000.0 / (kDrainSeconds * 1000.0)));
  }
  // Held here: leaving the list may drop the service's hold on the offer.
  auto self = shared_from_this();
  engine::Log::Info("Boost ended: " + PopupTitle);
  // Delist first, dispose second: the removal event lets the icon list drop the icon while its
  // view still exists.
  if (BufferSubSystem* s = system.Get()) s->EventRemove(self);
  Dispose();
}

engine::Task BufferGroupBase::EffectRun() {
  auto tips = BUFF::UI_BUFTips::CreateInstance();
  if (!tips || !tips->view) co_return;
  if (tips->m_img_text) tips->m_img_text->SetUrl(animUrl());
  if (auto main = MainPageController::maintableWidget.lock(); main && Live(main->view)) {
    main->view->AddChild(tips->view);
    tips->view->Center();
  }
  // Kept weakly so that Dispose can close the fly-in if the offer goes before the delay is over.
  tips_ = tips->view;
  co_await engine::Delay{kEffectSeconds};
  // Dispose, or the end of the main screen, may have disposed the view during the wait.
  if (Live(tips->view)) tips->view->Dispose();
}

// Each part is tested before it is disposed, so a second call, or one after the screen has gone,
// finds nothing left to do.
void BufferGroupBase::Dispose() {
  ClosePopup();
  if (auto tips = tips_.lock(); Live(tips)) tips->Dispose();
  if (Icon && Live(Icon->view)) Icon->view->Dispose();
}

std::vector<engine::Node*> BufferGroupBase::HeadquartersObject() {
  SceneQuery* q = SceneQuery::Instance();
  Company* company = q ? q->company() : nullptr;
  // An empty list makes Mark add nothing and log a count of 0.
  if (!company) return {};
  return {company->GetNode()};
}

std::vector<engine::Node*> BufferGroupBase::ResidentObjects() {
  std::vector<engine::Node*> out;
  if (SceneQuery* q = SceneQuery::Instance())
    for (Resident* r : q->Residents()) out.push_back(r->GetNode());
  return out;
}

std::vector<engine::Node*> BufferGroupBase::RiderObjects() {
  std::vector<engine::Node*> out;
  if (DeliverymanMgr* m = DeliverymanMgr::Instance())
    m->ForEachDeliveryMen([&out](DeliveryRider* r) {
      if (r) out.push_back(r->GetNode());
    });
  return out;
}

void BufferGroupBase::LogMarked(std::size_t count, const char* what) const {
  engine::Log::Info("Boost " + PopupTitle + ": markers on " + std::to_string(count) + " " + what);
}
