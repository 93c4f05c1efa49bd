#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/navigation/NavMeshSurface.h"

namespace engine {
namespace {

constexpr float kArrivedEpsilon = 1e-4f;

const NavMesh* SceneMesh(const Node& node) {
  NavMeshSurface* surface = NavMeshSurface::ForScene(node.GetScene());
  if (!surface) return nullptr;
  const NavMesh& mesh = surface->Mesh();
  return mesh.Empty() ? nullptr : &mesh;
}

// Both flat (y = 0): the same direction to within about 1e-5 rad.
bool SameHeading(Vector3 a, Vector3 b) {
  const float cross = a.z * b.x - a.x * b.z;
  const float dot = a.x * b.x + a.z * b.z;
  return dot > 0 && cross * cross <= 1e-10f * a.SqrMagnitude() * b.SqrMagnitude();
}

// Turned to within what RotateTowards counts as no angle at all.
bool Facing(Quaternion current, Quaternion target) {
  const float d = Quaternion::Dot(current, target);
  constexpr float kCos = 1.0f - 1e-6f;
  return d * d > kCos * kCos * Quaternion::Dot(current, current) * Quaternion::Dot(target, target);
}

}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
  Node* node = GetNode();
  corners_.clear();
  legs_.clear();
  legsSum_ = 0;
  if (!node) return false;
  const NavMesh* mesh = SceneMesh(*node);
  if (mesh && mesh->FindPath(node->Position(), target, corners_)) {
    destination_ = corners_.back();
  } else {
    destination_ = target;
    corners_ = {target};
  }
  MeasureLegs();
  return true;
}

bool NavMeshAgent::Warp(Vector3 position) {
  Node* node = GetNode();
  if (!node) return false;
  if (const NavMesh* mesh = SceneMesh(*node)) {
    if (!mesh->SamplePosition(position, position)) return false;
  }
  node->SetPosition(position);
  ResetPath();
  return true;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  legs_.clear();
  legsSum_ = 0;
  Stop();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  isStopped_ = stopped;
  if (stopped) Stop();
}

void NavMeshAgent::Stop() {
  velocity_ = Vector3::Zero();
  currentSpeed_ = 0;
}

void NavMeshAgent::OnDisable() { Stop(); }

float NavMeshAgent::RemainingDistance() const {
  if (corners_.empty()) return 0;
  Node* node = GetNode();
  return RemainingAfter(node ? Vector3::Distance(node->Position(), corners_.front()) : 0);
}

float NavMeshAgent::RemainingAfter(float toFirstCorner) const {
  float d = toFirstCorner;
  for (float leg : legs_) d += leg;
  return d;
}

bool NavMeshAgent::FarFromEnd(float toFirstCorner) const {
  // The sum in another order differs from RemainingAfter's by far less than this share of it.
  constexpr float kSlack = 1e-3f;
  const float low = (toFirstCorner + legsSum_) * (1 - kSlack);
  if (stoppingDistance_ > 0 && !(low > stoppingDistance_)) return false;
  if (!autoBraking_) return true;
  const float room = 2 * acceleration_ * (low - stoppingDistance_);
  return room > speed_ * speed_ * (1 + kSlack) + kSlack;
}

void NavMeshAgent::MeasureLegs() {
  legs_.clear();
  for (std::size_t i = 1; i < corners_.size(); ++i) legs_.push_back(Vector3::Distance(corners_[i - 1], corners_[i]));
  SumLegs();
}

void NavMeshAgent::SumLegs() {
  legsSum_ = 0;
  for (float leg : legs_) legsSum_ += leg;
}

void NavMeshAgent::PopCorner() {
  corners_.erase(corners_.begin());
  if (!legs_.empty()) legs_.erase(legs_.begin());
  SumLegs();
}

void NavMeshAgent::TurnTowards(Vector3 direction, float dt) {
  direction.y = 0;
  if (direction.SqrMagnitude() < 1e-8f) return;
  Node* node = GetNode();
  if (!hasFacing_ || !SameHeading(direction, facingDirection_)) {
    facingDirection_ = direction;
    facing_ = Quaternion::LookRotation(direction);
    hasFacing_ = true;
  }
  // Walking a straight leg, already turned: nothing to set (turning and setting were most of a
  // walking agent's frame).
  const Quaternion current = node->Rotation();
  if (Facing(current, facing_)) return;
  node->SetRotation(Quaternion::RotateTowards(current, facing_, angularSpeed_ * dt));
}

void NavMeshAgent::Update() {
  Node* node = GetNode();
  if (!node || corners_.empty() || isStopped_) return;
  const float dt = Time::DeltaTime();
  if (dt <= 0) return;

  Vector3 pos = node->Position();
  // The distance to the first corner, worked out once for the checks below.
  float toFirst = 0;
  while (!corners_.empty() && (toFirst = Vector3::Distance(pos, corners_.front())) < kArrivedEpsilon)
    PopCorner();
  if (corners_.empty()) {
    Stop();
    return;
  }
  float target = speed_;
  // Far from the end (most frames) neither the stop nor the braking can apply, whatever the exact sum.
  if (!FarFromEnd(toFirst)) {
    const float remaining = RemainingAfter(toFirst);
    if (stoppingDistance_ > 0 && remaining <= stoppingDistance_) {
      Stop();
      return;
    }
    if (autoBraking_)
      target = std::min(target, std::sqrt(2 * acceleration_ * std::max(0.0f, remaining - stoppingDistance_)));
  }
  currentSpeed_ = std::min(currentSpeed_ + acceleration_ * dt, target);

  float step = currentSpeed_ * dt;
  Vector3 heading = corners_.front() - pos;
  float length = toFirst;  // of heading
  for (bool first = true; step > 0 && !corners_.empty(); first = false) {
    const float d = first ? toFirst : Vector3::Distance(pos, corners_.front());
    heading = corners_.front() - pos;
    length = d;
    if (d <= step) {
      step -= d;
      pos = corners_.front();
      PopCorner();
    } else {
      // Vector3::MoveTowards with the distance already known.
      pos = pos + heading / d * step;
      step = 0;
    }
  }
  node->SetPosition(pos);
  if (corners_.empty()) {
    Stop();
    return;
  }
  // heading.Normalized(), its length already known.
  velocity_ = (length > 1e-5f ? heading / length : Vector3::Zero()) * currentSpeed_;
  TurnTowards(heading, dt);
}

}  // namespace engine
