#pragma once
// The town list and the two small per-town tables.
#include <map>
#include <string>
#include <vector>

#include "headquarters/RoomBase.h"
#include "platform/core/Math.h"

class SceneConfig {
public:
  // The preload and the town unlock walk this order.
  static const std::vector<std::string> SceneList;
  // Level given to a room that is not built yet when it starts.
  static const std::map<RoomBase::RoomType, int> LevelMap;
  // World rotation (Euler degrees) of the bubbles over each town.
  static const std::map<std::string, engine::Vector3> SceneUiRot;
};
