#include "town/Reward.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "town/TownWallet.h"

void Reward::Pickup(bool /*byHand*/) {
  if (picked) return;
  picked = true;
  TownWallet::SetGold(TownWallet::Gold() + value);
  engine::Destroy(GetNode());
}
