#pragma once
// Base of every town building. The level load names the building's area through restName.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class Building : public engine::Component {
public:
  std::string restName;  // object name of the area's branch, "区域{i}"
  // Level-model slots 1..4 at indices 0..3: the child whose name ends in that digit, or nothing.
  std::vector<engine::Ref<engine::Node>> modelSwitcher;

  // The action of a tap on the building.
  virtual void TouchBuilding() {}
};
