#pragma once
// A bomb of the mini-game, dragged and dropped like a box; it goes off once, at its first contact
// with a piece or when it reaches the "TriggerBomb" trigger at the bottom of the tray.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

class BombBase : public engine::Component, public engine::CollisionHandler {
public:
  static constexpr const char* kBottomTag = "TriggerBomb";
  static constexpr float kRemoval = 0.5f;

  engine::Ref<engine::Rigidbody> rigBody;
  bool hasCollision = false;

  // Collider on, a falling body that does not turn.
  void Fire();
  // Reached the bottom trigger without touching a piece.
  virtual void NoPackage() {}

  void OnTriggerEnter(engine::Collider* other) override;
};
