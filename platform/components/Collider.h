#pragma once
// Colliders as state: shape data, trigger flag and world bounds. Enabled colliders live in the
// physics world (platform/physics/Physics.h), which answers raycasts and contacts.
#include <vector>

#include "platform/components/Geometry.h"
#include "platform/core/Component.h"

namespace engine {

class Collider : public Component {
public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t) {
    isTrigger_ = t;
    Changed();
  }
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 c) {
    center_ = c;
    Changed();
  }

  // The shape's centre in world space.
  Vector3 WorldCenter() const;
  // Axis-aligned world bounds of the shape.
  virtual Bounds GetBounds() const = 0;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // Enabled colliders of active objects, in the order they were enabled.
  static const std::vector<Collider*>& All();

  // Bumped on every shape or trigger change; the physics world rebuilds the shape when it differs.
  int Revision() const { return revision_; }
  // Bumped with any collider's revision: unchanged, no collider's shape or trigger changed.
  static std::uint64_t Changes() { return changes_; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  // World bounds of a local box around the centre.
  Bounds LocalBoxToWorld(Vector3 size) const;
  void Changed() {
    ++revision_;
    ++changes_;
  }

private:
  void Unregister();
  bool isTrigger_ = false;
  Vector3 center_;
  int revision_ = 0;
  static inline std::uint64_t changes_ = 0;
};

class BoxCollider : public Collider {
public:
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 s) {
    size_ = s;
    Changed();
  }
  Bounds GetBounds() const override { return LocalBoxToWorld(size_); }

private:
  Vector3 size_ = Vector3::One();
};

class SphereCollider : public Collider {
public:
  float Radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Changed();
  }
  Bounds GetBounds() const override;

private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
  float Radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Changed();
  }
  float Height() const { return height_; }
  void SetHeight(float h) {
    height_ = h;
    Changed();
  }
  // 0 = X, 1 = Y, 2 = Z.
  int Direction() const { return direction_; }
  void SetDirection(int d) {
    direction_ = d;
    Changed();
  }
  Bounds GetBounds() const override;

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
