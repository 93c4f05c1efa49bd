#pragma once
// The level's riders on "SceneObject": spawning from the save, the idle queue, hiring, firing and
// the rider events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/SaveData.h"
#include "delivery/DeliveryRider.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Merchant;

class DeliverymanMgr : public engine::Component {
public:
  // Gets or adds the manager on the level object; null while no level is loaded.
  static DeliverymanMgr* Instance();

  engine::Event<DeliveryRider*> EvtInstantiateComplete;
  engine::Event<DeliveryRider*> EvtDisMissComplete;
  engine::Event<DeliveryRider*> EvtHiredComplete;
  engine::Event<DeliveryRider*> EvtUpgrade;

  void AddIdleDeliveryman(DeliveryRider* rider);
  // The rider idle longest gets the restaurant's task and leaves the idle list; null when none is idle.
  DeliveryRider* InvateDeliveryman(Merchant* merchant);

  // Every owned rider, in the order they were added.
  void ForEachDeliveryMen(const std::function<void(DeliveryRider*)>& action) const;
  void Add(DeliveryRider* rider) { allMen_.emplace_back(rider); }

private:
  std::vector<engine::Ref<DeliveryRider>> idleMans_;
  std::vector<engine::Ref<DeliveryRider>> allMen_;
};
