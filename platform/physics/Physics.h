#pragma once
// The 3-D physics world over Bullet: every enabled collider of an active object is in it, as a static
// object or, with a Rigidbody on its object, as a body. The engine's fixed step simulates it and then
// reports contacts; raycasts read the colliders' current transforms.
#include <functional>
#include <vector>

#include "platform/components/Geometry.h"

namespace engine {

class Collider;
class Engine;

struct Collision {
  Collider* collider = nullptr;  // the other side; valid during the callback only
  Vector3 point;
};

// Components that want contacts of their object's colliders derive from this as well as Component.
class CollisionHandler {
public:
  virtual ~CollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
};

class Physics {
public:
  using Filter = std::function<bool(const Collider&)>;

  static Vector3 Gravity();
  static void SetGravity(Vector3 g);

  // The nearest hit that passes the filter; false when none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, const Filter& filter = {});
  // Every hit, in the order the query returns them.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, const Filter& filter = {});

  // Copies the objects' transforms and collider shapes into the world. Raycasts do it once per frame;
  // call it after moving colliders within a frame.
  static void SyncTransforms();
  // One step of length dt, then the contact callbacks. The engine's physics stage calls it.
  static void Simulate(float dt);
  // Plugs Simulate into the engine's fixed step (once per engine).
  static void Attach(Engine& engine);

  // Number of colliders in the world.
  static std::size_t ColliderCount();

  // Collider and rigidbody bookkeeping.
  static void Register(Collider* collider);
  static void Unregister(Collider* collider);
};

}  // namespace engine
