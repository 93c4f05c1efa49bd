#pragma once
// The level's incident host on "SceneObject"; its schedulers come with the incidents.
#include "platform/core/Component.h"

class CityTriggerSystem : public engine::Component {
public:
  // Gets or adds the host on the level object; null while no level is loaded.
  static CityTriggerSystem* Instance();
};
