#pragma once
// The level's incident host on "SceneObject"; its schedulers come with the incidents.
#include "platform/core/Component.h"

class CityTriggerSystem : public engine::Component {
public:
  // Gets or adds the host on the level object; null while no level is loaded.
  static CityTriggerSystem* Instance();

  // Built branches at the last activation.
  int _restCount = 0;
  // Starts the incident schedules the number of built branches allows; the schedules come with the
  // incidents, so for now it only counts.
  void ActiveSystem();
};
