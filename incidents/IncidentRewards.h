#pragma once
// Gold of the incidents at the player's level: the tap kinds read the tap table, the swipe kinds the
// swipe table. A level without a row pays and charges nothing. Rewards go to the headquarters by
// hand, penalties through its cost (never below 0).
#include <string>

#include "data/Money.h"

namespace IncidentRewards {

Money ClickReward();
Money ClickPunish();
Money SlideReward();
Money SlidePunish();

// Adds the reward to the headquarters' gold and logs it under `what`.
void Pay(const Money& reward, const std::string& what);
// Charges the penalty and logs it under `what`; returns what was charged.
Money Charge(const Money& punish, const std::string& what);

}  // namespace IncidentRewards
