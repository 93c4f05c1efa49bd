#pragma once
// The town buildings the level load attaches; their behaviour comes with the town simulation.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "town/Building.h"

class Merchant;
class SceneBuildingGroup;

// The branch of one area.
class Rest : public Building {
public:
  void RegisterMerchant(Merchant* merchant);
  const std::vector<engine::Ref<Merchant>>& Merchants() const { return merchants_; }

private:
  std::vector<engine::Ref<Merchant>> merchants_;
};

class Road : public Building {};

class Merchant : public Building {
public:
  engine::Ref<SceneBuildingGroup> _residents;  // the restaurant's residential group
};

class Resident : public Building {};

// Shows the restaurant's model of its level.
class ShowByShopLevel : public engine::Component {};
