#pragma once
// A zone of the town that slows fast riders: one at 50 or more runs at 35 inside it, and every rider
// gets its own speed back on leaving.
#include "platform/components/Collider.h"
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

class DecelerationBuff : public engine::Component, public engine::CollisionHandler {
public:
  static constexpr const char* kRiderTag = "DelvieryCollider";
  static constexpr float kFastSpeed = 50.0f;
  static constexpr float kSlowSpeed = 35.0f;

  float DecelrationSpeed = 10;  // not read

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};
