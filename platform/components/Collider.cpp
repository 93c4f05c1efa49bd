/*
 * Keeps one shared list of enabled colliders in step with the physics world, and works out world
 * bounds for the box, sphere and capsule shapes. OnEnable adds to both places; OnDisable and the
 * destructor both leave through Unregister. The bounds are computed afresh on each call from the
 * node's current transform, and a collider without a node treats its local space as world space.
 */
#include "platform/components/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

std::vector<Collider*>& Registry() {
  static std::vector<Collider*> colliders;
  return colliders;
}

// Absolute values make a mirrored axis count by its size: (1, -3, 2) gives 3.
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

Collider::~Collider() { Unregister(); }

void Collider::OnEnable() {
  auto& r = Registry();
  // Enabling twice must not list the collider twice.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  Physics::Register(this);
  if (Engine* e = Engine::Current()) Physics::Attach(*e);
}

void Collider::OnDisable() { Unregister(); }

void Collider::Unregister() {
  std::erase(Registry(), this);
  Physics::Unregister(this);
}

const std::vector<Collider*>& Collider::All() { return Registry(); }

Vector3 Collider::WorldCenter() const {
  Node* n = GetNode();
  return n ? n->TransformPoint(center_) : center_;
}

Bounds Collider::LocalBoxToWorld(Vector3 size) const {
  Node* n = GetNode();
  if (!n) return Bounds(center_, size);
  Matrix4x4 m = n->LocalToWorldMatrix();
  Vector3 h = size * 0.5f;
  // Starts as a point at the transformed centre, so the box grows only as far as the corners
  // reach.
  Bounds b(m.MultiplyPoint3x4(center_), Vector3::Zero());
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the signs: i = 5 gives +x, -y, +z.
    Vector3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    b.Encapsulate(m.MultiplyPoint3x4(center_ + corner));
  }
  return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // The physics world answers for this collider alone.
  return Physics::Raycast(ray, hit, maxDistance, [this](const Collider& c) { return &c == this; });
}

Bounds SphereCollider::GetBounds() const {
  Node* n = GetNode();
  float r = radius_ * (n ? MaxAbs(n->LossyScale()) : 1.0f);
  return Bounds(WorldCenter(), Vector3::One() * (2 * r));
}

Bounds CapsuleCollider::GetBounds() const {
  Node* n = GetNode();
  Vector3 scale = n ? n->LossyScale() : Vector3::One();
  int axis = std::clamp(direction_, 0, 2);
  // The radius scales with the larger of the two other axes; the height with its own axis.
  float other = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
  float r = radius_ * other;
  // Never below r, so half - r cannot turn negative; a capsule shorter than its diameter becomes a
  // sphere. Unscaled height 2 and radius 0.5 put the end spheres 0.5 either side of the centre.
  float half = std::max(height_ * std::fabs(scale[axis]) * 0.5f, r);
  Vector3 axisDir = axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
  Vector3 dir = n ? n->TransformDirection(axisDir) : axisDir;
  Vector3 c = WorldCenter();
  Bounds b(c + dir * (half - r), Vector3::One() * (2 * r));
  Bounds end(c - dir * (half - r), Vector3::One() * (2 * r));
  b.Encapsulate(end.Min());
  b.Encapsulate(end.Max());
  return b;
}

}  // namespace engine
