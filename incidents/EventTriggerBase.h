#pragma once
// A live town incident on its scene object: its kind, when it fails, and where the camera centres to
// show it. The kinds, their taps, swipes and bubbles come with the incidents.
#include <optional>

#include "data/DateTime.h"
#include "incidents/E_TriggerType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class EventTriggerBase : public engine::Component {
public:
  E_TriggerType Type = E_TriggerType::Tornado;
  // When the incident fails; unset for kinds without a time limit.
  std::optional<DateTime> DeadTimeStamp;

  // The incident object's own world position.
  virtual engine::Vector3 FocusOnPosition() const;
};
