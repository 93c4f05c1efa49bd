#pragma once
// The cloud cover over the town's unbuilt areas; building a branch opens its region.
#include <set>

#include "platform/core/Component.h"

class CloudMask : public engine::Component {
public:
  void SetAreaVisible(int region) { openRegions.insert(region); }
  std::set<int> openRegions;
};
