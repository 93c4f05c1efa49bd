/*
 * Samples a smooth curve through the node's children and answers queries by distance along it.
 * Each query first calls Refresh, which rebuilds the cached samples and running lengths only when
 * the points differ. Locate then finds the sample span for a distance, and the result is read off
 * that span. The caches are mutable, so even const queries may write to them.
 */
#include "platform/components/Spline.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace engine {

namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between them.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

}  // namespace

int Spline::PointCount() const {
  const Node* n = GetNode();
  return n ? static_cast<int>(n->Children().size()) : 0;
}

void Spline::Refresh() const {
  const Node* n = GetNode();
  // Cheap test first: the same children in the same order, none moved since the last read, means
  // no positions need reading.
  if (read_ && n) {
    const std::vector<Node*>& children = n->Children();
    bool same = children.size() == readFrom_.size();
    for (std::size_t i = 0; same && i < children.size(); ++i)
      same = children[i] == readFrom_[i] && !children[i]->TransformChangedSince(readAt_);
    if (same) return;
  }
  read_ = n != nullptr;
  readAt_ = Node::TransformClock();
  readFrom_.clear();
  std::vector<Vector3> now;
  if (n)
    for (const Node* c : n->Children()) {
      readFrom_.push_back(c);
      now.push_back(c->Position());
    }
  // A transform may have changed yet left the points where they were; the samples are then kept.
  if (now.size() == points_.size() && std::equal(now.begin(), now.end(), points_.begin(),
                                                  [](Vector3 a, Vector3 b) { return a == b; }) &&
      !(now.size() >= 2 && samples_.empty()))
    return;
  points_ = std::move(now);
  samples_.clear();
  lengths_.clear();
  if (points_.size() < 2) return;
  const std::size_t last = points_.size() - 1;
  samples_.push_back(points_.front());
  lengths_.push_back(0);
  for (std::size_t i = 0; i < last; ++i) {
    // The ends repeat their point, so the curve starts and stops on them.
    Vector3 p0 = points_[i == 0 ? 0 : i - 1], p1 = points_[i], p2 = points_[i + 1];
    Vector3 p3 = points_[std::min(i + 2, last)];
    for (int s = 1; s <= kSamplesPerSpan; ++s) {
      // The last step takes p2 itself, so rounding cannot pull the curve off a control point.
      Vector3 p = s == kSamplesPerSpan ? p2 : CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / kSamplesPerSpan);
      lengths_.push_back(lengths_.back() + Vector3::Distance(samples_.back(), p));
      samples_.push_back(p);
    }
  }
}

float Spline::Length() const {
  Refresh();
  return lengths_.empty() ? 0.0f : lengths_.back();
}

// Needs at least two samples, which callers check first. With lengths 0, 2, 5, distance 3 gives k
// = 1 and f = 1/3; distance 5 runs past the search and takes the last span with f = 1.
void Spline::Locate(float distance, std::size_t& k, float& f) const {
  distance = std::clamp(distance, 0.0f, lengths_.back());
  auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  k = it == lengths_.end() ? lengths_.size() - 2 : static_cast<std::size_t>(it - lengths_.begin()) - 1;
  k = std::min(k, lengths_.size() - 2);
  const float span = lengths_[k + 1] - lengths_[k];
  f = span > 0 ? std::clamp((distance - lengths_[k]) / span, 0.0f, 1.0f) : 0.0f;
}

Vector3 Spline::PointAtDistance(float distance) const {
  Refresh();
  if (points_.empty()) return GetNode() ? GetNode()->Position() : Vector3::Zero();
  if (samples_.size() < 2) return points_.front();
  std::size_t k;
  float f;
  Locate(distance, k, f);
  return Vector3::LerpUnclamped(samples_[k], samples_[k + 1], f);
}

// Length refreshes the cache before the fraction is scaled by it.
Vector3 Spline::PointAt(float t) const { return PointAtDistance(std::clamp(t, 0.0f, 1.0f) * Length()); }

Vector3 Spline::TangentAt(float t) const {
  Refresh();
  if (samples_.size() < 2) return GetNode() ? GetNode()->Forward() : Vector3::Forward();
  std::size_t k;
  float f;
  Locate(std::clamp(t, 0.0f, 1.0f) * lengths_.back(), k, f);
  // A span of zero length (two points on one spot) takes the next one that has a direction.
  for (std::size_t i = k; i + 1 < samples_.size(); ++i)
    if (Vector3 d = samples_[i + 1] - samples_[i]; d.Magnitude() > 1e-6f) return d.Normalized();
  // Nothing ahead had a direction, so this searches back from span k to the first.
  for (std::size_t i = k + 1; i-- > 0;)
    if (Vector3 d = samples_[i + 1] - samples_[i]; d.Magnitude() > 1e-6f) return d.Normalized();
  return GetNode() ? GetNode()->Forward() : Vector3::Forward();
}

}  // namespace engine
