#pragma once
// Drives the rider body's animator: the controller of its vehicle, running, take and throw.
#include "data/TableEnums.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class DeliveryAnimator : public engine::Component {
public:
  engine::Ref<engine::Animator> _manAnimator;
  bool CanRunning = true;

  ::Vehicle Carrier() const { return carrier_; }
  void SetCarrier(::Vehicle kind) { carrier_ = kind; }
  virtual void Running(bool /*flag*/) {}
  engine::Routine TakePack();
  engine::Routine ThrowPack();

private:
  ::Vehicle carrier_ = ::Vehicle::none;
};
