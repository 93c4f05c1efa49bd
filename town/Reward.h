#pragma once
// A tip coin lying at a residential building: it spins until the player taps it or the area's
// branch collects it, then pays its value times the whole income factor; unpicked, it vanishes.
#include <functional>

#include "data/Money.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/input/PointerHandler.h"
#include "platform/physics/Physics.h"

class Resident;

class Reward : public engine::Component, public engine::PointerHandler, public engine::CollisionHandler {
public:
  static constexpr float kLife = 300;
  static constexpr float kRotationSpeed = 360;
  static constexpr float kEffectScale = 4;
  static constexpr float kPayDelay = 0.8f;
  static constexpr const char* kEffect = "Effect/Particle/Fx_Reward";

  float life = kLife;
  Money gold = Money(0);
  float RotationSpeed = kRotationSpeed;
  float EffectScale = kEffectScale;
  // Run once, with the coin, when it is picked.
  std::function<void(Reward*)> callback;
  bool _picked = false;
  engine::Ref<Resident> resi;

  void SetLife(float v) { life = v; }
  void Init(const Money& value, std::function<void(Reward*)> onPicked);
  // Starts the pick-up: by hand it pays through the reward path, else as plain income. A coin
  // already picked is not picked again.
  void Pickup(bool byHand);
  // The credit of a coin worth `value` under the current per-order income factor.
  static Money Credit(const Money& value);

  // Freezes the coin where it lies: no gravity, no drift, no tilt; it may still turn upright.
  void Settle();

  void OnMouseDown() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

protected:
  void Start() override;
  void Update() override;

private:
  engine::Routine PickupRoutine(bool byHand);
};
