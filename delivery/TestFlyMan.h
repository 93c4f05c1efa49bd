#pragma once
// Scene preview of a flight: a man and a car swap clips through override controllers while the
// object flies up, along and down.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

class TestFlyMan : public engine::Component {
public:
  float h = 10;
  float wPart1 = 5;
  float wPart2 = 20;
  float wPart3 = 5;
  float fPart1Time = 5;
  float fPart2Time = 15;
  float fPart3Time = 5;
  engine::Ref<engine::Node> man;
  engine::Ref<engine::Node> car;
  engine::ControllerPtr _RuntimeAnimatorController;
  std::vector<engine::ClipPtr> manAnimList;
  std::vector<engine::ClipPtr> carAnimList;
  std::string clipName;
  std::shared_ptr<engine::AnimatorOverrideController> manOverride;
  std::shared_ptr<engine::AnimatorOverrideController> carOverride;
  std::shared_ptr<engine::Sequence> sequence;
  int nSeqIndex = 0;

  // Runs the three moves; only once the preview runs.
  void StartPlay();

protected:
  void Start() override;

private:
  // Both overrides take clip `index` of their lists.
  void UseClip(int index);
};
