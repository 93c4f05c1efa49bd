#pragma once
// One rider of the town; its states, bag and energy come with the delivery simulation.
#include <string>

#include "data/TableEnums.h"
#include "platform/core/Component.h"

class DeliveryRider : public engine::Component {
public:
  ::Quality quality = ::Quality::Normal;
  std::string prefabName;  // the rider's card name
  bool ExsistInCompany = false;
};
