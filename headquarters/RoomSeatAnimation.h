#pragma once
// One seat kind's pose: the clip a seated figure plays, and where and how it sits on the seat.
#include "platform/animation/AnimatorController.h"
#include "platform/core/Math.h"

struct RoomSeatAnimation {
  engine::ClipPtr clip;
  engine::Vector3 Offset;
  engine::Vector3 Rotation;  // Euler angles in degrees
};
