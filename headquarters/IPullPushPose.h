#pragma once
// How a seat takes a staff figure into its pose and lets it go again.
#include "platform/animation/AnimatorController.h"
#include "platform/core/Node.h"

class IPullPushPose {
public:
  virtual ~IPullPushPose() = default;
  virtual engine::ClipPtr Pose() const = 0;
  virtual void Pull(engine::Node* transform) = 0;
  virtual void Push() = 0;
};
