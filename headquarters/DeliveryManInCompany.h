/*
 * A pure interface of getter and setter pairs that stores nothing, so callers can work with a
 * figure without knowing its class.
 */
#pragma once
// A staff figure inside the headquarters as the rooms see it.
#include <string>

#include "data/TableEnums.h"

class ReceptionRoom;
class EnergyRoom;
class CompanyRoomSeat;

class DeliveryManInCompany {
public:
  virtual ~DeliveryManInCompany() = default;
  // The leading :: is required, because inside the class the plain name means the method and hides
  // the type.
  virtual ::ReceptionRoom* ReceptionRoom() const = 0;
  virtual void SetReceptionRoom(::ReceptionRoom* room) = 0;
  virtual ::EnergyRoom* EnergyRoom() const = 0;
  virtual void SetEnergyRoom(::EnergyRoom* room) = 0;
  virtual CompanyRoomSeat* Seat() const = 0;
  virtual void SetSeat(CompanyRoomSeat* seat) = 0;
  virtual const std::string& Name() const = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual ::Quality Quality() const = 0;
  virtual void SetQuality(::Quality quality) = 0;
  virtual bool ExsistInCompany() const = 0;
  virtual void SetExsistInCompany(bool exists) = 0;
};
