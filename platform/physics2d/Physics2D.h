#pragma once
// The 2-D physics world over Box2D, in the x-y plane of world space. Every enabled 2-D collider of
// an active object is in it: static without a Rigidbody2D on its object, else a body. The engine's
// fixed step simulates it and then reports contacts to both sides.
#include <cstddef>

#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class Engine;

struct Collision2D {
  Collider2D* collider = nullptr;  // the other side; valid during the callback only
  Vector2 point;
};

// Components that want 2-D contacts of their object's colliders derive from this as well as Component.
class CollisionHandler2D {
public:
  virtual ~CollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

class Physics2D {
public:
  static Vector2 Gravity();
  static void SetGravity(Vector2 g);

  // One step of length dt, then the contact callbacks.
  static void Simulate(float dt);
  // Plugs Simulate into the engine's fixed step (once per engine).
  static void Attach(Engine& engine);

  static std::size_t ColliderCount();

  static void Register(Collider2D* collider);
  static void Unregister(Collider2D* collider);
};

}  // namespace engine
