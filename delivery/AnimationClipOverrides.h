#pragma once
// (source clip, override clip) pairs of an override controller, read and written by clip name;
// and the event argument that carries one tag.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"

class AnimationClipOverrides : public std::vector<std::pair<engine::ClipPtr, engine::ClipPtr>> {
public:
  AnimationClipOverrides() = default;
  explicit AnimationClipOverrides(std::size_t capacity) { reserve(capacity); }

  // Replaces the pairs by the override controller's own.
  void Fill(const engine::AnimatorOverrideController& controller);
  // Writes every pair back into the controller.
  void ApplyTo(engine::AnimatorOverrideController& controller) const;

  // The override clip of the first pair whose source clip has that name; null when none has.
  engine::ClipPtr Get(const std::string& name) const;
  // Sets the override clip of the first such pair; nothing when no pair has that name.
  void Set(const std::string& name, engine::ClipPtr clip);
};

class AnimationEvtAgs {
public:
  explicit AnimationEvtAgs(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;
};
