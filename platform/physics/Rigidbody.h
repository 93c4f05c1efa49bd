#pragma once
// A simulated body for the colliders on its object: mass, gravity, kinematic, frozen axes, velocity.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum RigidbodyConstraints : int {
  FreezeNone = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
  float Mass() const { return mass_; }
  void SetMass(float m) { mass_ = m > 0 ? m : 1e-7f; MarkChanged(); }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool g) { useGravity_ = g; MarkChanged(); }
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k) { isKinematic_ = k; MarkChanged(); }
  int Constraints() const { return constraints_; }
  void SetConstraints(int c) { constraints_ = c; MarkChanged(); }

  // Read from the simulation when the body is in it, else the value last set.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 v);

  // Bumped on every setting change; the physics world rebuilds the body when it differs.
  int Revision() const { return revision_; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void MarkChanged() { ++revision_; }
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = FreezeNone;
  Vector3 velocity_, angularVelocity_;
  int revision_ = 0;
};

}  // namespace engine
