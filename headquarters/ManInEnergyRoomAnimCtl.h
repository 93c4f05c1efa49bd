#pragma once
// The animation driver of a staff figure's model: walking, the rest pose of its seat, and the 2 s
// steps into and out of the pose.
#include <memory>

#include "delivery/AnimationClipOverrides.h"
#include "headquarters/AnimCtlInCompany.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Object.h"

class ManInEnergyRoomAnimCtl : public AnimCtlInCompany {
public:
  static constexpr const char* kControllerPath = "Prefabs/Role/Waimaiyuan/ManInCompanyAnimCtl.controller";
  static constexpr float kStepSeconds = 2.0f;

  engine::Ref<engine::Animator> animator;
  engine::ControllerPtr originAnimatorController;
  std::shared_ptr<engine::AnimatorOverrideController> overrideCtl;
  AnimationClipOverrides clipsOverrides;

  engine::AsyncOperationPtr Reception() override;
  engine::AsyncOperationPtr ChargeEnergy(bool flag) override;
  void Walk(bool flag) override;
  // The clip named "rest" plays this one; without a controller nothing changes.
  void SetRestPose(engine::ClipPtr clip) override;

protected:
  void Awake() override;

private:
  // Completes 2 s of real time later, unless this driver is gone by then.
  engine::AsyncOperationPtr After2s();
};
