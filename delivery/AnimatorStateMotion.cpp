/*
 * Indexes a controller's clips by name and in controller order, skipping null clips; a null
 * controller leaves both empty.
 */
#include "delivery/AnimatorStateMotion.h"

AnimatorStateMotion::AnimatorStateMotion(const engine::ControllerPtr& controller) {
  if (!controller) return;
  for (const engine::ClipPtr& clip : controller->AnimationClips()) {
    if (!clip) continue;
    ordered_.push_back(clip);
    // emplace ignores a name already present.
    Clips.emplace(clip->name, clip);
  }
}

engine::ClipPtr AnimatorStateMotion::Like(const std::string& text) const {
  for (const engine::ClipPtr& clip : ordered_)
    if (clip->name.find(text) != std::string::npos) return clip;
  return nullptr;
}
