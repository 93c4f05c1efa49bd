#pragma once
// The component base of something that walks through the headquarters: one routine per stage.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class MoveableInCompany : public engine::Component {
public:
  virtual engine::Routine StateReception() = 0;
  virtual engine::Routine StateGoingEnergy() = 0;
  virtual engine::Routine StateEnergy() = 0;
  virtual engine::Routine StateLeave() = 0;
};
