#pragma once
// Colours the trail renderers of a trail object, a vehicle or a trail effect by rider quality.
#include "data/TableEnums.h"
#include "platform/core/Component.h"

class ManTrail : public engine::Component {
public:
  void ConstructLoad() {}
  void Change(::Quality /*quality*/) {}
};
