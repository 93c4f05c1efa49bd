#pragma once
// One waypoint of a path follower with its speed.
#include "platform/core/Node.h"
#include "platform/core/Object.h"

struct NodeListClass {
  engine::Ref<engine::Node> Node;
  float Speed = 0;
};
