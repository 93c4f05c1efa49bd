#pragma once
// The vehicle object under a rider, made by CarrierFactory from its level's vehicle kind.
#include <memory>

#include "data/TableEnums.h"
#include "delivery/CarrierAnimator.h"
#include "delivery/ManTrail.h"
#include "delivery/RunningFlag.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

// Something that runs and plays the hand-over and delivery animations.
class IMoveable {
public:
  virtual ~IMoveable() = default;
  virtual void Running(bool flag) = 0;
  virtual engine::Routine ThrowPack() = 0;
  virtual engine::Routine TakePack() = 0;
};

class Carrier : public IMoveable {
public:
  static constexpr const char* kNeckPath =
      "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck";
  static constexpr const char* kBackBoxPath =
      "S_Waimaiyuan/root_bip/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/S_Waimaixiang";

  // The vehicle object (a child of the rider), its table row and its kind.
  Carrier(engine::Node* vehicle, const CarrierAnimator::Prefab& cfg, ::Vehicle kind);
  // A vehicle object with the table row of its kind.
  Carrier(engine::Node* vehicle, ::Vehicle kind);
  virtual ~Carrier() = default;

  CarrierAnimator::Prefab PrefabCfg;
  engine::Ref<engine::Node> Rider;
  ::Vehicle CarrierType = ::Vehicle::none;
  engine::Ref<engine::Animator> SelfAnimator;
  bool NeedFx = false;
  ::Quality _manQuality = ::Quality::Normal;
  bool CanRunning = true;
  engine::Ref<engine::Node> _originBag;
  engine::Ref<engine::Node> gameObject;

  engine::Node* transform() const { return gameObject.Get(); }
  ManTrail* Trails() const { return _trails.Get(); }

  // Final and inline: the rider passes it every frame.
  void Running(bool flag) final { running_.Write(SelfAnimator.Get(), flag && CanRunning); }
  engine::Routine ThrowPack() override;
  engine::Routine TakePack() override;
  virtual void Dispose();

protected:
  engine::Ref<ManTrail> _trails;

private:
  RunningFlag running_;
};

// A jet pack worn on the rider's back: it hides the back box while worn.
class CarrierOnBody : public Carrier {
public:
  CarrierOnBody(engine::Node* vehicle, const CarrierAnimator::Prefab& cfg, ::Vehicle kind);
  void Dispose() override;

  static constexpr float kShowBoxDelay = 0.2f;
};

// On foot: an empty object.
class OnFoot : public Carrier {
public:
  using Carrier::Carrier;
};

namespace CarrierFactory {
// The vehicle of `kind` as a child of the rider.
std::shared_ptr<Carrier> Create(engine::Node* rider, ::Vehicle kind);
}  // namespace CarrierFactory
