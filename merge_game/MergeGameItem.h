#pragma once
// A piece of the flat variant: a canvas image with a 2-D body. Two pieces of a group that touch make
// the next stack; a piece inside a trigger blinks while its time there runs out.
#include <memory>

#include "merge_game/MergeGameItemGroup.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics2d/Physics2D.h"

class MergeGameItem : public engine::Component, public engine::CollisionHandler2D {
public:
  static constexpr float kPi = 3.14159265358979f;
  // Time a piece may stay in a trigger: π + π/4 seconds.
  static constexpr float kExpireSeconds = kPi + kPi / 4;
  static constexpr float kFallSpeed = 50.0f;

  std::shared_ptr<MergeGameItemGroup> group;
  engine::Ref<engine::CanvasImage> image;
  bool hasCollision = false;
  float expireTime = 0;  // real seconds; 0 when off

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

protected:
  void Start() override;
  void Update() override;
};
