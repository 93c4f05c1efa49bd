#pragma once
// A parcel that moves itself: an object template may carry it (the game never adds it in code).
// Before its first frame it grows to scale 5; after 0.5 s it turns and grows for RotationDuration
// and moves for MoveDuration, then destroys its object.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class DeliverPack : public engine::Component {
public:
  engine::Vector3 RotationSpeedPerSecond;
  engine::Vector3 MoveSpeedPerSecond;
  engine::Vector3 ScaleSpeedPerSecond;
  float RotationDuration = 0.3f;
  float MoveDuration = 0.7f;

protected:
  void Start() override;

private:
  engine::Routine Run();
};
