#pragma once
// A simulated 2-D body for the 2-D colliders on its object: dynamic or kinematic, simulated or not,
// gravity scale, frozen rotation and velocity.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
  RigidbodyType2D BodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D t) {
    type_ = t;
    ++revision_;
  }
  // A body that is not simulated takes part in nothing: no motion, no contacts.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool s) { simulated_ = s; }
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float g) { gravityScale_ = g; }
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    ++revision_;
  }

  // Read from the simulation when the body is in it, else the value last set.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 v);

  int Revision() const { return revision_; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  Vector2 velocity_;
  int revision_ = 0;
};

}  // namespace engine
