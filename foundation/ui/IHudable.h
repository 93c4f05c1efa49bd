#pragma once
// A bubble over an object of the 3D world, as the town incidents hold it.
#include "platform/core/Math.h"
#include "platform/ui/EventContext.h"

class IHudable {
 public:
  virtual ~IHudable() = default;
  // Euler angles in degrees the bubble's object is turned to.
  virtual engine::Vector3 WorldEulerAngles() const = 0;
  // The click listener of the bubble's root.
  virtual fgui::EventListener& OnClick() = 0;
};
