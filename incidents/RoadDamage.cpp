/*
 * Start marks the road as damaged, puts a bubble on it and switches on the hazard zone. A tap
 * opens an advert popup; its advert button closes the popup, then Success shows the advert and
 * Solve repairs the road and pays. Several popups or adverts can be pending at once, so solved_
 * lets only the first one count. Callbacks hold references they can test, because the component
 * may be gone when they run.
 */
#include "incidents/RoadDamage.h"

#include <algorithm>
#include <exception>

#include "foundation/AdManager.h"
#include "incidents/AdEventSystem.h"
#include "incidents/AdvertPopup.h"
#include "incidents/HudIncident.h"
#include "incidents/IncidentEffects.h"
#include "incidents/IncidentRewards.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "town/Road.h"

void RoadDamage::Start() {
  Type = E_TriggerType::RoadDamage;
  EventTriggerBase::Start();
  scheduler_ = AdEventSystem::Instance();
  engine::Node* self = GetNode();
  if (engine::Node* point = self->Find(kBubblePoint)) {
    // The bubble node held so far is destroyed before the reference moves to the road's own point,
    // since afterwards it could no longer be reached from here.
    if (engine::Node* own = HudGo.Get()) engine::DestroyImmediate(own);
    HudGo = point;
  } else {
    engine::Log::Warning("小镇事件：道路 " + self->Name() + " 没有 " + kBubblePoint + "，气泡放在道路上");
  }
  road = GetComponent<Road>();
  if (Road* r = road.Get()) {
    // The damage value and the key are set together here and put back together in Solve.
    r->ChangeDamage(1);
    r->roadDamageKey = true;
  }
  if (engine::Node* hud = HudGo.Get()) {
    _hud = std::make_shared<HudIncident>(hud, E_TriggerType::RoadDamage);
    if (HudIncident* bubble = Bubble(); bubble && bubble->view && bubble->view->view) {
      engine::Ref<RoadDamage> me(this);
      bubble->OnClick().Set([me] {
        if (RoadDamage* d = me.Get()) d->OnClick();
      });
    }
  }
  _roadDamageCollider = self->Find(kHazard);
  if (engine::Node* zone = _roadDamageCollider.Get()) zone->SetActive(true);
}

HudIncident* RoadDamage::Bubble() const { return dynamic_cast<HudIncident*>(_hud.get()); }

engine::Vector3 RoadDamage::FocusOnPosition() const {
  engine::Node* hud = HudGo.Get();
  return hud ? hud->Position() : GetNode()->Position();
}

void RoadDamage::OnClick() { Popup(0); }

void RoadDamage::Popup(int /*punish*/) {
  if (solved_) {
    engine::Log::Info("道路已经修好，不再打开广告弹窗");
    return;
  }
  engine::Log::Info("打开道路破坏广告弹窗");
  engine::Ref<RoadDamage> me(this);
  // Drops a popup from the open list. The raw pointer is only compared, never followed, so it
  // neither extends the popup's life nor needs it to be alive.
  auto forget = [me](const AdvertPopup* which) {
    if (RoadDamage* d = me.Get())
      std::erase_if(d->popups, [which](const std::shared_ptr<AdvertPopup>& p) { return p.get() == which; });
  };
  auto popup = AdvertPopup::Open(std::nullopt, nullptr, nullptr);
  const AdvertPopup* raw = popup.get();
  // Bound again, to know which popup the press came from. The buttons hold the popup until its view
  // is disposed, so one left open after the damage is gone can still be closed.
  if (auto close = popup->CloseButton())
    close->onClick.Set([popup, forget, raw] {
      // The list entry goes only once the popup has finished closing, so `popups` still includes
      // one that is on its way out.
      popup->CloseThen([forget, raw] {
        engine::Log::Info("关闭道路破坏广告弹窗");
        forget(raw);
      });
    });
  if (auto advert = popup->AdvertButton())
    advert->onClick.Set([popup, forget, raw, me] {
      popup->CloseThen([forget, raw, me] {
        // Done before the check below, and harmless when the component is gone, as `forget` tests
        // its own reference.
        forget(raw);
        RoadDamage* d = me.Get();
        if (!d) {
          engine::Log::Info("道路破坏已经不在，这次广告不再奖励");
          return;
        }
        d->Success();
      });
    });
  popups.push_back(std::move(popup));
}

void RoadDamage::Success() {
  engine::Ref<RoadDamage> me(this);
  // The advert may end after this component was removed, so the reference is tested again before
  // solving.
  AdManager::ShowAd_Express_H([me](bool) {
    if (RoadDamage* d = me.Get()) d->Solve();
  });
}

void RoadDamage::Solve() {
  if (solved_) {
    engine::Log::Info("道路已经修好，这次广告不再奖励");
    return;
  }
  // Set before anything is paid. The component lives on for 2.5 s, and a second advert ending in
  // that time has to stop at the check above.
  solved_ = true;
  MarkCleared();
  // Delayed, because this component runs the reward number's routine and OnDestroy stops its
  // coroutines.
  engine::Destroy(this, kDestroyDelay);
  engine::Log::Info("解决道路破坏事件");
  if (Road* r = road.Get()) {
    r->roadDamageKey = false;
    r->ChangeDamage(0);
  }
  RaiseDispose();
  if (AdEventSystem* s = scheduler_.Get()) s->EventActived(true);
  if (HudIncident* bubble = Bubble()) bubble->Dispose();
  const Money reward = IncidentRewards::ClickReward();
  IncidentRewards::Pay(reward, "道路破坏");
  engine::Node* self = GetNode();
  try {
    // The point is looked up again by name, and the road's own position stands in when there is
    // none.
    engine::Node* point = self->Find(kBubblePoint);
    engine::Vector3 at = (point ? point->Position() : self->Position()) + engine::Vector3{-3, 0, 0};
    IncidentEffects::RisingReward(this, self, at, reward);
    // Up and back down, so that the riders standing in it leave the zone.
    if (engine::Node* zone = _roadDamageCollider.Get()) {
      // The rise takes 2 s and the fall 1.25 s, 3.25 s in all. The component goes after 2.5 s, so
      // OnDestroy switches the zone off about 0.5 s into the fall.
      auto lift = engine::Tweens::NewSequence();
      lift->Append(engine::Tweens::MoveY(zone, kHazardRise, kRiseSeconds))
          .Append(engine::Tweens::MoveY(zone, 0, kFallSeconds));
    }
  } catch (const std::exception&) {
    engine::Log::Info(kCoinFailure);
  }
  // Shrunk to nothing rather than destroyed, so the road keeps its child.
  if (!self->Children().empty()) self->Children().front()->SetLocalScale(engine::Vector3::Zero());
}

void RoadDamage::Destroyself() { engine::Destroy(this); }

// Runs for both Solve's delayed removal and Destroyself, so the hazard zone does not stay active
// on the road, which outlives this component.
void RoadDamage::OnDestroy() {
  if (engine::Node* zone = _roadDamageCollider.Get()) zone->SetActive(false);
  StopAllCoroutines();
}
