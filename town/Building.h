#pragma once
// Base of every town building. The level load names the building's area through restName.
#include <string>

#include "platform/core/Component.h"

class Building : public engine::Component {
public:
  std::string restName;  // object name of the area's branch, "区域{i}"
};
