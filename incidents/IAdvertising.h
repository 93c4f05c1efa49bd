#pragma once
// Base of the advertising scenery components on the level's object: the bears and trucks make their
// copies, the aeroplane and the airship show an object already in the scene.
#include "incidents/AdvertingType.h"
#include "platform/core/Component.h"

class IAdvertising : public engine::Component {
public:
  AdvertingType type = AdvertingType::Null;  // read by nothing

  virtual void InstantiateSomeObjects() {}
  virtual void Appear(bool /*falg*/) {}
};
