#pragma once
// A group of decorative figures: each plays a clip of its own through an override of one shared
// controller and gets a flat shadow that keeps one world rotation. A figure is the first child of
// each direct child that has children; its object name keys its clip.
#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class GroupAnim : public engine::Component {
public:
  std::map<std::string, engine::ClipPtr> _AnimClips;
  engine::ControllerPtr _RuntimeAnimatorController;
  std::string clipName;
  engine::Ref<engine::Node> shadow;
  std::vector<engine::Ref<engine::Node>> shadows;
  engine::Vector3 shadowEulerAngles;

  static constexpr const char* kShadowPrefab = "Prefabs/Role/ShadowNpc";

  // Tools for the scene's author: the clip table follows the current figures (kept clips stay),
  // figures stop casting and receiving shadows, and their materials lose the specular lights.
  void Reload();
  void ResetShadow();
  void ResetSpecular();

  std::vector<engine::Node*> Figures() const;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void Dress(engine::Node* figure);
  engine::SubscriptionId levelLoaded_ = 0;
};
