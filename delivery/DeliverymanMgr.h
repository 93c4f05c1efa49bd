#pragma once
// The level's riders on "SceneObject"; hiring, firing and the idle queue come with the delivery
// simulation.
#include <functional>
#include <vector>

#include "delivery/DeliveryRider.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DeliverymanMgr : public engine::Component {
public:
  // Gets or adds the manager on the level object; null while no level is loaded.
  static DeliverymanMgr* Instance();

  // Every owned rider, in the order they were added.
  void ForEachDeliveryMen(const std::function<void(DeliveryRider*)>& action) const;
  void Add(DeliveryRider* rider) { allMen_.emplace_back(rider); }

private:
  std::vector<engine::Ref<DeliveryRider>> allMen_;
};
