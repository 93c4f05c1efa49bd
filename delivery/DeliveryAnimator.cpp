/*
 * Gives the rider's body an animator, swaps its controller with the vehicle kind and plays take
 * and throw as triggers with a fixed duration. While one plays, CanRunning is false, so Running
 * writes false whatever the caller passes.
 */
#include "delivery/DeliveryAnimator.h"

#include "delivery/CarrierAnimator.h"
#include "foundation/LogSection.h"
#include "platform/core/Node.h"

void DeliveryAnimator::Awake() {
  _manAnimator = AddComponent<engine::Animator>();
  if (engine::Animator* a = _manAnimator.Get()) {
    a->SetController(CarrierAnimator::Instance()->HumanAnimator(::Vehicle::none));
    a->SetCullingMode(engine::AnimatorCullingMode::CullCompletely);
  }
  running_.Forget();
}

void DeliveryAnimator::OnDestroy() {
  engine::Animator* a = _manAnimator.Get();
  // The animator or its controller may already be gone here; the trace then shows an empty name.
  std::string name = a && a->Controller() ? a->Controller()->Name() : std::string();
  LogSection::LogTrace("Runtime Animator _manAnimator[" + name + "] will Destroy", LogSection::kRunningTracePhase);
}

void DeliveryAnimator::SetCarrier(::Vehicle kind) {
  if (engine::Animator* a = _manAnimator.Get()) a->SetController(CarrierAnimator::Instance()->HumanAnimator(kind));
  running_.Forget();  // the controller starts from its defaults, also when it is the same one
  carrier = kind;
}

engine::Routine DeliveryAnimator::Play(engine::Ref<DeliveryAnimator> self, const char* trigger, float seconds) {
  if (!self) co_return;
  self->CanRunning = false;
  // Without an animator the trigger is skipped, but the wait still runs, so the caller sees the
  // same timing.
  if (engine::Animator* a = self->_manAnimator.Get()) a->SetTrigger(trigger);
  co_yield engine::WaitForSeconds{seconds};
  if (self) self->CanRunning = true;
}

engine::Routine DeliveryAnimator::TakePack() { return Play(this, "take", kTakeSeconds); }
engine::Routine DeliveryAnimator::ThrowPack() { return Play(this, "throw", kThrowSeconds); }
