/*
 * Puts a branch fire out swipe by swipe and settles the money when it is cleared or times out.
 * Swipes arrive through the SlideMode marker on the parent branch. The spawner's IsOver flag links
 * the end to the removal: Success, or a failure during a merge game, sets it, and Update then
 * tells the host and destroys the set after a delay.
 */
#include "incidents/Fire.h"

#include "incidents/FireManage.h"
#include "incidents/IncidentEffects.h"
#include "incidents/IncidentRewards.h"
#include "incidents/SlideEventSystem.h"
#include "incidents/SlideMode.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void Fire::Start() {
  // Set before the base start, which announces the incident, so listeners already see the right
  // kind.
  Type = E_TriggerType::Fire;
  EventTriggerBase::Start();
  scheduler_ = SlideEventSystem::Instance();
  StartTimeLimit();
  engine::Node* branch = GetNode()->Parent();
  if (!branch) return;
  slide = branch->GetComponent<SlideMode>() ? branch->GetComponent<SlideMode>() : branch->AddComponent<SlideMode>();
  engine::Ref<Fire> self(this);
  // The handler holds a reference that turns null with the fire, so a late swipe does nothing.
  slide->OnSlideOutEvent.Subscribe([self](int) {
    if (Fire* f = self.Get()) f->OnSlideClick();
  });
}

void Fire::Update() {
  FireManage* spawner = FireManage::Instance();
  if (!spawner || !spawner->IsOver || removing_) return;
  // Update keeps running during the delay; this flag makes the notice and the destroy happen once.
  removing_ = true;
  RaiseDispose();
  engine::Destroy(GetNode(), kRemoveDelay);
}

void Fire::PutOut(int flame) {
  engine::Node* f = GetNode()->GetChild(static_cast<std::size_t>(flame));
  if (!f) return;
  IncidentEffects::Smoke(GetNode(), f->Position(), f->Rotation());
  f->SetActive(false);
}

void Fire::OnSlideClick() {
  if (isdead) {
    engine::Log::Info("Incident 火灾: already put out, swipe ignored");
    return;
  }
  // Flames are children 0 to 4. The first swipe puts out 4 and 3, the next ones 2, 1 and 0, so the
  // fourth swipe clears the fire.
  if (lifeValue == kFlames) {
    lifeValue = kFlames - 1;
    PutOut(kFlames - 1);
  }
  lifeValue -= 1;
  PutOut(static_cast<int>(lifeValue));
  engine::Log::Info("Incident 火灾 swiped, " + std::to_string(static_cast<int>(lifeValue)) + " flames left");
  if (lifeValue <= 0) {
    Success();
    isdead = true;
  }
}

void Fire::Success() {
  MarkCleared();
  if (FireManage* spawner = FireManage::Instance()) spawner->IsOver = true;
  const Money reward = IncidentRewards::SlideReward();
  IncidentRewards::Pay(reward, "火灾");
  if (engine::Node* first = GetNode()->GetChild(0)) first->SetLocalScale(engine::Vector3::Zero());
  // The reward is already paid here, so an exception in the effect costs the player nothing.
  try {
    IncidentEffects::StillReward(GetNode(), {2.5f, 15, 25}, reward);
  } catch (const std::exception&) {
    engine::Log::Info("小镇事件异常：火灾金币出现异常！");
  }
}

void Fire::Failed() {
  if (isdead || Cleared()) return;
  FireManage* spawner = FireManage::Instance();
  if (!spawner) return;
  if (MergeGameMain3D::isGame) {
    spawner->IsOver = true;
    IncidentRewards::Charge(IncidentRewards::SlidePunish(), "火灾");
    return;
  }
  // While a popup is open there is neither a charge nor a second popup.
  if (spawner->ExistPop) return;
  const Money punish = IncidentRewards::SlidePunish();
  IncidentRewards::Charge(punish, "火灾");
  spawner->Popup(punish);
}

void Fire::Destroyself() { engine::Destroy(GetNode()); }

void Fire::OnDestroy() {
  // Done on destruction, so every way of removing the fire resumes the scheduler, if it still
  // exists.
  if (SlideEventSystem* s = scheduler_.Get()) s->EventActived(true);
  if (SlideMode* m = slide.Get()) engine::Destroy(m);
}
