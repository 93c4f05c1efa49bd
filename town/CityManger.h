#pragma once
// The level's construction manager: built branches in area order, the invite queue, and the prices
// and checks of the next branch and the next restaurant signing.
#include <vector>

#include "data/Money.h"
#include "foundation/Initable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "town/TownWallet.h"

class Rest;
class Merchant;
namespace engine {
class Node;
}

class CityManger : public engine::Component, public Initable {
public:
  static CityManger* Instance();

  std::vector<engine::Ref<Rest>> LstEnableRest;
  std::vector<engine::Ref<Merchant>> InviteQueue;
  engine::Event<Rest*> EvtAddRest;

  void Init() override;
  void RegisterEnableRest(Rest* rest);
  void UnlockNum(int& built, int& all) const;
  void UnlockMerchantNum(int& signedCount, int& all) const;
  int GetUnlockMerchantNum() const;
  Rest* GetDisableRest() const;
  Merchant* GetUnsignMerchant() const;
  // -1 when there is no row (or nothing left).
  Money NextBuildMoney() const;
  UpgradeReason CouldBuild() const;
  Money NextSignMoney() const;
  UpgradeReason CouldSign() const;
  bool RestBuild();
  bool SignMerchant();
  bool FixRoad();
  Money NextRoadMoney() const;
  UpgradeReason CouldFixRoad() const;
  void SetBlockSceneMouse(engine::Node* source, bool isBlock);
};
