#pragma once
// The road-damage spawner on the level object: it breaks the first road of a random built branch.
#include <vector>

#include "incidents/ISubSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Road;
class RoadDamage;

class RoadDamageManage : public engine::Component, public ISubSystem {
public:
  static RoadDamageManage* Instance();

  bool Condition() override { return false; }
  EventTriggerBase* Create(E_TriggerType type) override;
  // The new road damage; null when no built branch has a road.
  RoadDamage* MakeBreakage();
  // The first road of a random built branch; null when that branch has none.
  Road* QueryPoint() const;
  // The roads of a random built branch.
  std::vector<engine::Ref<Road>> QueryRoads() const;
};
