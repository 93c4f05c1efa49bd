#pragma once
// The vehicle object under a rider, made by CarrierFactory from its level's vehicle kind.
#include <memory>

#include "data/TableEnums.h"
#include "delivery/ManTrail.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Carrier {
public:
  Carrier(engine::Node* vehicle, ::Vehicle kind) : gameObject(vehicle), CarrierType(kind) {}
  virtual ~Carrier() = default;

  engine::Ref<engine::Node> gameObject;
  ::Vehicle CarrierType = ::Vehicle::none;

  ManTrail* Trails() const { return _trails.Get(); }

  virtual void Running(bool /*flag*/) {}
  virtual engine::Routine ThrowPack() { co_return; }
  virtual engine::Routine TakePack() { co_return; }
  virtual void Dispose() { engine::Destroy(gameObject.Get()); }

protected:
  engine::Ref<ManTrail> _trails;
};

namespace CarrierFactory {
// The vehicle of `kind` as a child of the rider.
std::shared_ptr<Carrier> Create(engine::Node* rider, ::Vehicle kind);
}  // namespace CarrierFactory
