#pragma once
// A spawner of one incident kind, a level-scoped manager.
#include "incidents/E_TriggerType.h"

class EventTriggerBase;

class ISubSystem {
public:
  virtual ~ISubSystem() = default;
  virtual bool Condition() = 0;
  // The new incident when `type` is this spawner's kind and it could be placed; null otherwise.
  virtual EventTriggerBase* Create(E_TriggerType type) = 0;
};
