#pragma once
// The town buildings the level load attaches. Restaurants, residents and tip coins keep only what
// the branch calls of them; their behaviour comes with the order loop.
#include <string>

#include "data/Money.h"
#include "platform/core/Object.h"
#include "town/Building.h"
#include "town/Rest.h"
#include "town/Road.h"

class SceneBuildingGroup;

class Merchant : public Building {
public:
  engine::Ref<SceneBuildingGroup> _residents;  // the restaurant's residential group
  bool signed_ = false;
  int levelUps = 0;
  bool IsUnlock() const { return signed_; }
  void LevelUp() { ++levelUps; }
  void BeSelect() {}
};

class Resident : public Building {};

// A tip coin waiting in an area.
class Reward : public engine::Component {
public:
  Money value = Money(0);
  bool picked = false;
  // Credits the coin and removes it.
  void Pickup(bool byHand);
};

// Shows the restaurant's model of its level.
class ShowByShopLevel : public engine::Component {};
