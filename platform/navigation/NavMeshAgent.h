#pragma once
// Moves its object along a path on its scene's navigation mesh, on game time (a time scale of 0
// freezes it). Paths are found inside SetDestination, so PathPending() is always false. Without a
// mesh in the scene, or when an end is off the mesh or no path joins them, the path is the straight
// line to the destination.
#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class NavMeshAgent : public Component {
public:
  float Speed() const { return speed_; }
  void SetSpeed(float v) { speed_ = std::max(0.0f, v); }
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float v) { acceleration_ = std::max(0.0f, v); }
  float AngularSpeed() const { return angularSpeed_; }  // degrees per second
  void SetAngularSpeed(float v) { angularSpeed_ = std::max(0.0f, v); }
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float v) { stoppingDistance_ = std::max(0.0f, v); }
  // Slow down ahead of the destination so as not to overshoot it.
  bool AutoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool b) { autoBraking_ = b; }

  // Where the agent is going: the requested point, snapped onto the mesh when there is one.
  Vector3 Destination() const { return destination_; }
  // Finds a path to the point and follows it. False (and the old path is dropped) on an object
  // that is gone.
  bool SetDestination(Vector3 target);
  // Puts the agent at the point (snapped onto the mesh when there is one) and drops its path.
  // False when a mesh exists but the point is nowhere near it.
  bool Warp(Vector3 position);
  void ResetPath();

  Vector3 Velocity() const { return velocity_; }
  // Along the path to its end; 0 without a path.
  float RemainingDistance() const;
  bool PathPending() const { return false; }
  bool HasPath() const { return !corners_.empty(); }
  bool IsStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);
  // The corners still ahead, the last one being the destination.
  const std::vector<Vector3>& PathCorners() const { return corners_; }

protected:
  void Update() override;
  void OnDisable() override;

private:
  void Stop();
  // RemainingDistance given the distance to the first corner, so Update reads its position once.
  float RemainingAfter(float toFirstCorner) const;
  // So far from the end that the stopping distance and the braking cannot apply this frame.
  bool FarFromEnd(float toFirstCorner) const;
  void SumLegs();
  void TurnTowards(Vector3 direction, float dt);
  // Besides the clearing of a new or reset path, corners_ and legs_ change only through these.
  void MeasureLegs();
  void PopCorner();
  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  bool isStopped_ = false;
  Vector3 destination_;
  Vector3 velocity_;
  float currentSpeed_ = 0;
  std::vector<Vector3> corners_;
  std::vector<float> legs_;  // legs_[i]: from corners_[i] to corners_[i + 1], measured once per path
  float legsSum_ = 0;        // of legs_, for a quick bound only: RemainingAfter sums in its own order
  // The last heading's look rotation, kept while the heading keeps its direction (a straight leg).
  bool hasFacing_ = false;
  Vector3 facingDirection_;
  Quaternion facing_;
};

}  // namespace engine
