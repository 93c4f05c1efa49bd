#pragma once
// A path through the world positions of its object's children (the control points, in child order):
// a Catmull-Rom curve through every point, measured along its length so that a parameter t from 0 to
// 1 moves at an even pace. The points are read again whenever one of them has moved.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Spline : public Component {
 public:
  // Samples per span between two control points.
  static constexpr int kSamplesPerSpan = 16;

  int PointCount() const;
  // World length of the curve; 0 with fewer than two points.
  float Length() const;
  // The world point at fraction t of the length (t clamped to 0..1). With no point, the object's
  // own position; with one, that point.
  Vector3 PointAt(float t) const;
  // The unit direction of travel at fraction t; the object's forward with fewer than two points.
  Vector3 TangentAt(float t) const;
  // The world point at a distance along the curve, clamped to the curve.
  Vector3 PointAtDistance(float distance) const;

 private:
  void Refresh() const;
  // Index k of the sample span holding the distance, and the fraction along it.
  void Locate(float distance, std::size_t& k, float& f) const;
  mutable std::vector<Vector3> points_;   // control points at the last refresh
  // The children read then and the transform clock at that read: while none of them (nor a parent)
  // moved since, the points are still those.
  mutable std::vector<const Node*> readFrom_;
  mutable std::uint64_t readAt_ = 0;
  mutable bool read_ = false;
  mutable std::vector<Vector3> samples_;  // curve samples, first and last on the end points
  mutable std::vector<float> lengths_;    // lengths_[i]: distance along the curve to samples_[i]
};

}  // namespace engine
