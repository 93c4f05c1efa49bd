#pragma once
// Swaps clips of its animator's controller through override controllers, and finds the plain
// controller below any number of overrides.
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

class SetupAnimatorOverrideController : public engine::Component, public engine::AnimationEventReceiver {
public:
  // Clip name -> clip, in the order names were first met.
  std::vector<std::pair<std::string, engine::ClipPtr>> _clipMap;

  // The animator's controller, or the base below every override controller over it.
  static engine::ControllerPtr GetEffectiveController(const engine::Animator* animator);
  static engine::ControllerPtr GetEffectiveController(engine::ControllerPtr controller);

  void OnOpenComplete();
  void OnAnimationEvent(const std::string& method) override;

protected:
  void Start() override;

private:
  void RebuildClipMap(const engine::Animator& animator);
};
