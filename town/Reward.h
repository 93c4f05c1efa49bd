#pragma once
// A tip coin lying at a residential building until it is picked or expires.
#include "data/Money.h"
#include "platform/core/Component.h"

class Reward : public engine::Component {
public:
  Money value = Money(0);
  bool picked = false;
  // Credits the coin and removes it; by hand through the reward path, else as plain income.
  void Pickup(bool byHand);
};
