#pragma once
// The trigger handler on a rider's collider object: the town hazards reach the rider through it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DeliveryRider;

class ColliderHandler : public engine::Component {
public:
  engine::Ref<DeliveryRider> SelfRider;

protected:
  void Awake() override;
};
