#pragma once
// The trigger handler on a rider's collider object: the town hazards reach the rider through it. A
// tornado flings the rider; a broken road's hazard zone shakes it while it is inside, unless it flies.
#include "data/TableEnums.h"
#include "platform/components/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class DeliveryRider;

class ColliderHandler : public engine::Component, public engine::CollisionHandler {
public:
  static constexpr const char* kTornadoTag = "Tornado";
  static constexpr const char* kRoadTag = "RoadCollider";

  engine::Ref<DeliveryRider> SelfRider;

  // The flying vehicles pass over broken roads.
  static bool Flies(::Vehicle kind);

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

protected:
  void Awake() override;
};
