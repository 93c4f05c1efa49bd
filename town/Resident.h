#pragma once
// A residential building: the destination of orders, its rating bubble and its tip coins.
#include <vector>

#include "data/Money.h"
#include "data/TableEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"

class Reward;

class Resident : public Building {
public:
  // Shows the income of a delivered order over the building and answers it; credits nothing.
  float ThrowGold(::Quality quality);
  // The rating bubble with `good` good stars of five for `duration` seconds.
  engine::Routine ShowStar(int good, float duration);
  // Drops a tip coin worth `gold`.
  void AddTippingCoin(const Money& gold);
  const std::vector<engine::Ref<Reward>>& Coins() const { return coinShouldShow; }

protected:
  std::vector<engine::Ref<Reward>> coinShouldShow;
};
