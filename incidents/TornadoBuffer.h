#pragma once
// A rider touched by a tornado: its agent off, the tornado's animator controllers on, a jump to a
// landing point far away, and everything given back when the effect ends at the landing.
#include <memory>
#include <optional>

#include "data/DateTime.h"
#include "delivery/AnimatorStateMotion.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/tween/Tween.h"

class DeliveryRider;

class TornadoBuffer : public engine::Component {
public:
  static constexpr float kJumpPower = 20.0f;
  static constexpr float kLookSeconds = 0.2f;
  static constexpr float kLandingLead = 1.0f;  // seconds before the end of the jump the rider lands

  float MoveSpeed = 20;  // flight speed, world units per second
  engine::Ref<DeliveryRider> rider;
  engine::Ref<engine::Animator> carrierCtl;
  engine::ControllerPtr _originCarrierCtl;
  engine::Ref<engine::Animator> humanCtl;
  engine::ControllerPtr _originHumanCtl;
  engine::Ref<engine::Node> willFallDownPoint;
  std::shared_ptr<engine::Sequence> move;
  std::unique_ptr<AnimatorStateMotion> stateMotion;
  std::shared_ptr<engine::AnimatorOverrideController> overrideController;
  engine::Ref<engine::NavMeshAgent> agent;
  bool originAgentAble = false;
  float duration = 0;
  std::optional<DateTime> stamp;

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  engine::Routine Jump();
  void SetRunning(bool flag);
  bool gone_ = false;  // destroyed itself in its creation step
  // Where the rider was going when it was caught, so it goes on from the landing point.
  bool hadPath_ = false;
  engine::Vector3 destination_;
};
