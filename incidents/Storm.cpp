/*
 * Runs a flood from its start to its clearing or time-out. Start puts a collider and a swipe
 * marker on the children of the parent node, and a swipe leaving one of them reaches OnSlideClick,
 * which lowers lifeValue and calls Success once it is used up. Success and Failed both set done_,
 * which makes later swipes and time-outs do nothing. OnDestroy removes what Start added and lets
 * the scheduler go on.
 */
#include "incidents/Storm.h"

#include "incidents/HudIncident.h"
#include "incidents/IncidentEffects.h"
#include "incidents/IncidentRewards.h"
#include "incidents/SlideEventSystem.h"
#include "incidents/SlideMode.h"
#include "incidents/StormManage.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "town/Road.h"

void Storm::Start() {
  Type = E_TriggerType::Storm;
  EventTriggerBase::Start();
  scheduler_ = SlideEventSystem::Instance();
  FailTime = kFailTime;
  StartTimeLimit();
  if (engine::Node* hud = HudGo.Get()) {
    bubble_ = std::make_shared<HudIncident>(hud, E_TriggerType::Storm);
    // The callback holds a reference instead of this, so a tap after the flood is gone does
    // nothing.
    engine::Ref<Storm> self(this);
    bubble_->OnClick().Set([self] {
      if (Storm* s = self.Get()) s->OnClick();
    });
    _hud = bubble_;
  }
  engine::Node* parent = GetNode()->Parent();
  // Without a parent there are no pieces to mark, so the flood can then end by time-out but not by
  // swiping.
  if (!parent) return;
  road = parent->GetComponent<Road>();
  if (Road* r = road.Get()) r->ChangeStorm(lifeValue, maxValue);
  engine::Ref<Storm> self(this);
  // The pieces have no meshes to shape a collider from; a unit box fills each piece's own cube.
  for (engine::Node* piece : parent->Children()) {
    auto* box = piece->AddComponent<engine::BoxCollider>();
    box->SetCenter(engine::Vector3::Zero());
    box->SetSize(engine::Vector3::One());
    // Remembered so that OnDestroy can take off exactly the colliders added here.
    colliders_.emplace_back(box);
    auto* mark = piece->AddComponent<SlideMode>();
    mark->OnSlideOutEvent.Subscribe([self](int) {
      if (Storm* s = self.Get()) s->OnSlideClick();
    });
    markers_.emplace_back(mark);
  }
}

void Storm::OnSlideClick() {
  if (done_) {
    engine::Log::Info("Incident 水灾: already over, swipe ignored");
    return;
  }
  // With lifeValue at 2, the first swipe leaves 1 and the second leaves 0, which calls Success.
  lifeValue -= 1;
  if (Road* r = road.Get()) r->ChangeStorm(lifeValue, maxValue);
  engine::Log::Info("Incident 水灾 swiped, " + std::to_string(static_cast<int>(lifeValue)) + " left");
  if (lifeValue <= 0) Success();
}

void Storm::Success() {
  // Set first because the component lives on during the removal delay, when swipes and the
  // time-out can still arrive.
  done_ = true;
  MarkCleared();
  engine::Log::Info("解决风暴事件");
  const Money reward = IncidentRewards::SlideReward();
  IncidentRewards::Pay(reward, "水灾");
  IncidentEffects::RisingReward(this, GetNode(), GetNode()->Position(), reward);
  RaiseDispose();
  if (bubble_) bubble_->Dispose();
  if (HudGo) engine::Destroy(HudGo.Get());
  if (engine::Node* first = GetNode()->GetChild(0)) first->SetLocalScale(engine::Vector3::Zero());
  // The component goes with its node, so OnDestroy, and with it the call that resumes the
  // scheduler, comes about 5 seconds after the clearing.
  engine::Destroy(GetNode(), kRemoveDelay);
}

void Storm::Failed() {
  if (done_ || Cleared()) return;
  done_ = true;
  const Money punish = IncidentRewards::SlidePunish();
  IncidentRewards::Charge(punish, "水灾");
  RaiseDispose();
  if (bubble_) bubble_->Dispose();
  if (HudGo) engine::Destroy(HudGo.Get());
  if (!MergeGameMain3D::isGame)
    if (StormManage* m = StormManage::Instance()) m->Popup(punish);
  // The object stays and the road keeps its last water level.
  engine::Destroy(this);
}

void Storm::Destroyself() { engine::Destroy(GetNode()); }

// The road's pieces outlive the flood, so their added components must be removed one by one;
// references that have already died are skipped.
void Storm::OnDestroy() {
  for (auto& c : colliders_)
    if (c) engine::Destroy(c.Get());
  for (auto& m : markers_)
    if (m) engine::Destroy(m.Get());
  colliders_.clear();
  markers_.clear();
  if (SlideEventSystem* s = scheduler_.Get()) s->EventActived(true);
}
