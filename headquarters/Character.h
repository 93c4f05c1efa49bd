#pragma once
// A staff figure walking through the headquarters for a resting rider: to the reception desk, to
// its reserved seat, a rest in the seat's pose, and out of the door, where it is removed. It is
// decoration; the rider's energy refill runs on its own.
#include <memory>
#include <string>

#include "data/TableEnums.h"
#include "delivery/DeliveryRider.h"
#include "delivery/RiderAppearance.h"
#include "headquarters/AnimCtlInCompany.h"
#include "headquarters/CompanyRoomSeat.h"
#include "headquarters/DeliveryManInCompany.h"
#include "headquarters/MoveableInCompany.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"

class Character : public MoveableInCompany, public DeliveryManInCompany {
public:
  static constexpr float kArrived = 0.2f;       // destination this close: arrived
  static constexpr float kRestSeconds = 20.0f;  // seated, between the steps into and out of the pose

  engine::Ref<AnimCtlInCompany> anim;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<::ReceptionRoom> receptionRoom;
  engine::Ref<::EnergyRoom> energyRoom;
  std::unique_ptr<IRiderAppearanceAble> riderAppearanceAbleImplementation;
  ::Quality quality = ::Quality::Normal;
  engine::Ref<engine::Node> Model;
  engine::Ref<DeliveryRider> Avatar;
  engine::Ref<CompanyRoomSeat> seat;
  bool exsistInCompany = false;

  ::ReceptionRoom* ReceptionRoom() const override { return receptionRoom.Get(); }
  void SetReceptionRoom(::ReceptionRoom* room) override { receptionRoom = room; }
  ::EnergyRoom* EnergyRoom() const override { return energyRoom.Get(); }
  void SetEnergyRoom(::EnergyRoom* room) override { energyRoom = room; }
  CompanyRoomSeat* Seat() const override { return seat.Get(); }
  void SetSeat(CompanyRoomSeat* s) override { seat = s; }
  // The figure object's name.
  const std::string& Name() const override { return engine::Component::Name(); }
  void SetName(const std::string& name) override { GetNode()->SetName(name); }
  ::Quality Quality() const override { return quality; }
  void SetQuality(::Quality q) override { quality = q; }
  bool ExsistInCompany() const override { return exsistInCompany; }
  void SetExsistInCompany(bool exists) override { exsistInCompany = exists; }

  // Walks to the desk and starts the check-in.
  engine::Routine StateReception() override;
  // Walks to the rest room's jumping point; not part of the visit.
  engine::Routine StateGoingEnergy() override;
  // Walks to the seat, rests in its pose and gets up again.
  engine::Routine StateEnergy() override;
  // Walks out of the door and is removed.
  engine::Routine StateLeave() override;
  // The whole visit, once both rooms are set; the seat is free again after it.
  engine::Routine Run();

  // The agent's destination is within kArrived.
  bool Arrived() const;

protected:
  void Awake() override;
  void Start() override;

private:
  // Sets the agent's destination to the target's position.
  void GoTo(engine::Node* target, const char* what);
  IAnimInCompany& Anim() const;
  void SetAgentOn(bool on);
};
