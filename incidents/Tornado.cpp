/*
 * Leads a tornado from its bubble through the popup and the advert to its removal. A tap calls
 * Popup; one popup callback binds the bubble again, the other goes to Success, whose advert
 * callback calls Solve. Solve pays the reward, hides the tornado and leaves the node to be
 * destroyed a little later. solved_ keeps all this from happening twice, and OnDestroy resumes the
 * scheduler and closes a popup still open.
 */
#include "incidents/Tornado.h"

#include <algorithm>
#include <exception>

#include "foundation/AdManager.h"
#include "incidents/AdEventSystem.h"
#include "incidents/AdvertPopup.h"
#include "incidents/HudIncident.h"
#include "incidents/IncidentEffects.h"
#include "incidents/IncidentRewards.h"
#include "incidents/TornadoManager.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

void Tornado::Start() {
  Type = E_TriggerType::Tornado;
  EventTriggerBase::Start();
  scheduler_ = AdEventSystem::Instance();
  engine::Node* hud = HudGo.Get();
  hud->SetLayer(engine::Layers::NameToLayer("UI"));
  hud->SetLocalPosition({-5, 20, 0});
  _hud = std::make_shared<HudIncident>(hud, E_TriggerType::Tornado);
  // Must follow the assignment above, because BindBubble finds the bubble through _hud.
  BindBubble();
}

// Null when _hud is empty or holds another type, so callers test the result.
HudIncident* Tornado::Bubble() const { return dynamic_cast<HudIncident*>(_hud.get()); }

// Falls back to the tornado's own position once the bubble's node is gone.
engine::Vector3 Tornado::FocusOnPosition() const {
  engine::Node* hud = HudGo.Get();
  return hud ? hud->Position() : GetNode()->Position();
}

void Tornado::BindBubble() {
  HudIncident* bubble = Bubble();
  // Until the bubble has its inner view there is nothing to bind a tap to.
  if (!bubble || !bubble->view || !bubble->view->view) return;
  engine::Ref<Tornado> self(this);
  bubble->OnClick().Set([self] {
    if (Tornado* t = self.Get()) t->Popup(0);
  });
}

void Tornado::Popup(int /*punish*/) {
  if (solved_) {
    engine::Log::Info("龙卷风已经解决，气泡不再响应");
    return;
  }
  engine::Log::Info("打开龙卷风广告弹窗");
  // Taps on the bubble do nothing while the popup is open.
  if (HudIncident* bubble = Bubble(); bubble && bubble->view && bubble->view->view) bubble->OnClick().Clear();
  engine::Ref<Tornado> self(this);
  popup_ = AdvertPopup::Open(
      AdvertPopup::Texts{kText, kTitle, kIcon},
      [self] {
        Tornado* t = self.Get();
        if (!t) return;
        engine::Log::Info("关闭龙卷风广告弹窗");
        // Dropped before rebinding, so OnDestroy will not dispose of a popup that has already
        // closed.
        t->popup_.reset();
        t->BindBubble();
      },
      [self] {
        Tornado* t = self.Get();
        if (!t) return;
        t->popup_.reset();
        t->Success();
      });
}

void Tornado::Success() {
  // The advert may end after the tornado was destroyed; the reference then turns the callback into
  // a no-op.
  engine::Ref<Tornado> self(this);
  AdManager::ShowAd_Express_H([self](bool) {
    if (Tornado* t = self.Get()) t->Solve();
  });
}

void Tornado::Solve() {
  if (solved_) {
    engine::Log::Info("龙卷风已经解决，这次广告不再奖励");
    return;
  }
  // Set before anything is paid, so a second advert callback stops at the check above.
  solved_ = true;
  MarkCleared();
  // The delay of 2.5 seconds keeps the node available for the position, children and effects used
  // below.
  engine::Destroy(GetNode(), kDestroyDelay);
  RaiseDispose();
  // Besides this tornado, the sweep drops references whose tornado has already died.
  if (TornadoManager* m = TornadoManager::Instance())
    std::erase_if(m->ActiveTornadoes, [this](const engine::Ref<Tornado>& t) { return !t || t.Get() == this; });
  if (HudIncident* bubble = Bubble()) bubble->Dispose();
  // Shrunk away; its trigger goes too, so the vanished tornado flings nobody while it waits.
  engine::Node* self = GetNode();
  self->SetLocalScale(engine::Vector3::Zero());
  for (engine::Collider* c : self->GetComponents<engine::Collider>()) c->SetEnabled(false);
  if (!self->Children().empty()) {
    engine::Node* first = self->Children().front();
    first->SetLocalScale(engine::Vector3::Zero());
    // Shrinks at most six children: with four of them i ends at 3, with nine it ends at 5.
    for (std::size_t i = 0; i < first->Children().size() && i < 6; ++i)
      first->Children()[i]->SetLocalScale(engine::Vector3::Zero());
  }
  const Money reward = IncidentRewards::SlideReward();
  IncidentRewards::Pay(reward, "龙卷风");
  // The reward is already paid here, so an exception from the effects costs just the visuals.
  try {
    IncidentEffects::RisingReward(this, nullptr, self->Position() + engine::Vector3{-10, 10, 5}, reward);
    IncidentEffects::Smoke(nullptr, self->Position(), self->Rotation());
  } catch (const std::exception&) {
    engine::Log::Info(kSmokeFailure);
  }
}

void Tornado::Destroyself() { engine::Destroy(GetNode()); }

// Resuming the scheduler here covers both Solve's delayed removal and Destroyself.
void Tornado::OnDestroy() {
  if (AdEventSystem* s = scheduler_.Get()) s->EventActived(true);
  StopAllCoroutines();
  if (popup_) popup_->Dispose();
  popup_.reset();
}
