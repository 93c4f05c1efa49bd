#pragma once
// A staff figure walking through the headquarters for a resting rider; its walk comes with the
// staff figures.
#include <string>

#include "data/TableEnums.h"
#include "delivery/DeliveryRider.h"
#include "headquarters/CompanyRoomSeat.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ReceptionRoom;
class EnergyRoom;

class Character : public engine::Component {
public:
  std::string Name;
  ::Quality Quality = ::Quality::Normal;
  engine::Ref<::ReceptionRoom> ReceptionRoom;
  engine::Ref<::EnergyRoom> EnergyRoom;
  engine::Ref<CompanyRoomSeat> Seat;
  engine::Ref<DeliveryRider> Avatar;
  bool ExsistInCompany = false;
};
