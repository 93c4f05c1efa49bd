/*
 * Holds pairs of source and replacement clips that Fill loads from an override controller, Set
 * edits by source name and ApplyTo writes back. Edits stay in this list until ApplyTo is called.
 */
#include "delivery/AnimationClipOverrides.h"

void AnimationClipOverrides::Fill(const engine::AnimatorOverrideController& controller) {
  assign(controller.Overrides().begin(), controller.Overrides().end());
}

void AnimationClipOverrides::ApplyTo(engine::AnimatorOverrideController& controller) const {
  for (const auto& [source, clip] : *this)
    if (source) controller.Set(source->name, clip);
}

engine::ClipPtr AnimationClipOverrides::Get(const std::string& name) const {
  for (const auto& [source, clip] : *this)
    if (source && source->name == name) return clip;
  return nullptr;
}

// A name that matches no source clip changes nothing and adds no pair, so the list must be filled
// first.
void AnimationClipOverrides::Set(const std::string& name, engine::ClipPtr clip) {
  for (auto& [source, over] : *this)
    if (source && source->name == name) {
      over = std::move(clip);
      return;
    }
}
