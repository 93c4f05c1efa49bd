#pragma once
// Tells an animator below a navigation agent the vehicle kind and whether the agent stands still.
#include "data/TableEnums.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"

class ManAnim : public engine::Component {
public:
  static constexpr float kIdleSpeed = 0.1f;

  ::Vehicle vehicle = ::Vehicle::none;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;

  void Set(::Vehicle kind);

protected:
  void Awake() override;
  void Update() override;
};
