#pragma once
// Colours the rider outfit by quality.
#include "data/TableEnums.h"
#include "platform/core/Component.h"

class ManColor : public engine::Component {
public:
  ::Quality quality = ::Quality::Normal;
};
