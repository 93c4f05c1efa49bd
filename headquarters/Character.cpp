/*
 * Runs one figure's visit to the headquarters as a chain of routines. Start builds the look by
 * quality, puts the animation driver on the model and begins Run, which waits for both rooms and
 * then plays the desk, seat and door states in turn. Each walk sets a destination and the walk
 * animation, waits for arrival and turns the animation off. Name, quality and seat are read in
 * Start, so they must be set before it; the rooms may come later.
 */
#include "headquarters/Character.h"

#include "data/Calculator.h"
#include "data/DataTablesHelper.h"
#include "delivery/ManColor.h"
#include "foundation/SceneHelper.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/ManInEnergyRoomAnimCtl.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace {
// Made outside the routines: a lambda with captures built inside a co_yield is destroyed twice.
engine::WaitUntil RoomsSet(const Character* man) {
  engine::Ref<Character> self(const_cast<Character*>(man));
  return engine::WaitUntil([self] { return self && self->receptionRoom && self->energyRoom; });
}
engine::WaitUntil ArrivedThere(const Character* man) {
  engine::Ref<Character> self(const_cast<Character*>(man));
  return engine::WaitUntil([self] { return self && self->Arrived(); });
}
}  // namespace

void Character::Awake() { agent = GetComponent<engine::NavMeshAgent>(); }

void Character::Start() {
  // Navigation stays off until Run has both rooms to walk to.
  SetAgentOn(false);
  engine::Node* self = GetNode();
  switch (quality) {
    case ::Quality::Legend:
      if (Calculator::CurrentTables().QueryMan(Name()).Sex == ::Sex::male)
        riderAppearanceAbleImplementation = std::make_unique<LegendCharacter>(self);
      else
        riderAppearanceAbleImplementation = std::make_unique<LegendFemaleCharacter>(self);
      break;
    case ::Quality::Hero: riderAppearanceAbleImplementation = std::make_unique<HeroCharacter>(self, Name()); break;
    default: riderAppearanceAbleImplementation = std::make_unique<NormalCharacter>(self); break;
  }
  Model = riderAppearanceAbleImplementation->ModelMake();
  engine::Node* model = Model.Get();
  // Without a model there is nothing to carry the animation driver that every state needs, so the
  // visit is not started.
  if (!model) {
    engine::Log::Error("Character: the look made no model for " + Name());
    return;
  }
  model->AddComponent<ManColor>();
  SceneHelper::toChangeGameObjectLayer(self, engine::Layers::NameToLayer("公司内部"));
  auto* driver = model->AddComponent<ManInEnergyRoomAnimCtl>();
  anim = driver;
  driver->SetRestPose(seat ? seat->Pose() : nullptr);
  StartCoroutine(Run());
}

// Measures the straight line to the agent's destination, not the path left: 0.15 away has arrived,
// 0.3 has not. The destination must be set before waiting on this, or the previous one is tested.
bool Character::Arrived() const {
  const engine::NavMeshAgent* a = agent.Get();
  return a && engine::Vector3::Distance(a->Destination(), GetNode()->Position()) < kArrived;
}

void Character::SetAgentOn(bool on) {
  if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(on);
}

// Reads the target's position once, so a target that moves later is not followed. The text in what
// only names the missing target in the error.
void Character::GoTo(engine::Node* target, const char* what) {
  engine::NavMeshAgent* a = agent.Get();
  if (!a) throw engine::NullReferenceError("Character " + Name() + ": no navigation agent");
  if (!target) throw engine::NullReferenceError("Character " + Name() + ": no " + what);
  a->SetDestination(target->Position());
}

IAnimInCompany& Character::Anim() const {
  AnimCtlInCompany* a = anim.Get();
  if (!a) throw engine::NullReferenceError("Character " + Name() + ": no animation driver");
  return *a;
}

engine::Routine Character::Run() {
  co_yield RoomsSet(this);
  SetAgentOn(true);
  co_yield StateReception();
  co_yield StateEnergy();
  co_yield StateLeave();
  // The figure's object goes at the end of this frame; the seat is free from now on.
  if (CompanyRoomSeat* s = seat.Get()) s->Available = true;
}

engine::Routine Character::StateReception() {
  ::ReceptionRoom* desk = receptionRoom.Get();
  GoTo(desk ? desk->manTarget.Get() : nullptr, "reception desk");
  Anim().Walk(true);
  co_yield ArrivedThere(this);
  Anim().Walk(false);
  Anim().Reception();  // not waited for
}

engine::Routine Character::StateGoingEnergy() {
  ::EnergyRoom* room = energyRoom.Get();
  GoTo(room ? room->JumpingPoint() : nullptr, "rest room jumping point");
  Anim().Walk(true);
  co_yield ArrivedThere(this);
  Anim().Walk(false);
}

engine::Routine Character::StateEnergy() {
  CompanyRoomSeat* s = seat.Get();
  GoTo(s ? s->ArriveTarget.Get() : nullptr, "seat");
  Anim().Walk(true);
  co_yield ArrivedThere(this);
  Anim().Walk(false);
  // The agent stays off until the figure is up again, so navigation cannot move it while it rests.
  SetAgentOn(false);
  // The seat is looked up again after each wait, since it may have gone while the routine was
  // suspended.
  if (CompanyRoomSeat* sitting = seat.Get()) sitting->Pull(GetNode());
  co_yield Anim().ChargeEnergy(true);
  co_yield engine::WaitForSeconds{kRestSeconds};
  co_yield Anim().ChargeEnergy(false);
  if (CompanyRoomSeat* sitting = seat.Get()) sitting->Push();
  SetAgentOn(true);
  if (::EnergyRoom* room = energyRoom.Get()) co_yield room->Leave(this);
}

engine::Routine Character::StateLeave() {
  Anim().Walk(true);
  CompanyInside* inside = CompanyInside::Instance();
  GoTo(inside ? inside->Door.Get() : nullptr, "headquarters door");
  co_yield ArrivedThere(this);
  Anim().Walk(false);
  // The instance is fetched anew because the interior may have gone during the walk.
  if (CompanyInside* still = CompanyInside::Instance()) still->DeliveryManLeave(this);
}
