#pragma once
// Rays, axis-aligned bounds and ray hits, shared by cameras, colliders and picking.
#include <algorithm>
#include <limits>

#include "platform/core/Math.h"

namespace engine {

class Collider;

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();  // unit length
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  void Encapsulate(Vector3 p) {
    Vector3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  // Slab test; the distance along the ray to the entry point (0 when the origin is inside).
  bool IntersectRay(const Ray& ray, float& distance) const {
    float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
    Vector3 lo = Min(), hi = Max();
    for (int axis = 0; axis < 3; ++axis) {
      float o = ray.origin[axis], d = ray.direction[axis];
      float l = lo[axis], h = hi[axis];
      if (std::fabs(d) < 1e-12f) {
        if (o < l || o > h) return false;
        continue;
      }
      float t1 = (l - o) / d, t2 = (h - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
  }
};

struct RaycastHit {
  Collider* collider = nullptr;  // valid for the current frame only
  Vector3 point;
  float distance = 0;
};

}  // namespace engine
