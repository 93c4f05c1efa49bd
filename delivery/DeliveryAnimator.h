#pragma once
// Drives the rider body's animator: the controller of its vehicle, running, take and throw.
#include "data/TableEnums.h"
#include "delivery/Carrier.h"
#include "delivery/RunningFlag.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class DeliveryAnimator : public engine::Component, public IMoveable {
public:
  static constexpr float kTakeSeconds = 1.6666666f;
  static constexpr float kThrowSeconds = 1.0f;

  engine::Ref<engine::Animator> _manAnimator;
  // False while a take or throw plays, so the body does not run through it.
  bool CanRunning = true;

  ::Vehicle Carrier() const { return carrier; }
  // The body controller of a rider on that vehicle.
  void SetCarrier(::Vehicle kind);
  // Final and inline: the rider passes it every frame.
  void Running(bool flag) final { running_.Write(_manAnimator.Get(), flag && CanRunning); }
  engine::Routine TakePack() override;
  engine::Routine ThrowPack() override;

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  // Holds a handle, not `this`: the body may be destroyed while the wait runs.
  static engine::Routine Play(engine::Ref<DeliveryAnimator> self, const char* trigger, float seconds);
  ::Vehicle carrier = ::Vehicle::none;
  RunningFlag running_;
};
