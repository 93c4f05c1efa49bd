#pragma once
// The "running" flag of a vehicle or body animator, passed by the rider every frame. A write that
// would store the value this animator already holds from the last write here, under the same
// controller, is skipped; any other write goes through (a new controller starts from its defaults).
#include "platform/animation/Animator.h"

class RunningFlag {
public:
  static constexpr const char* kParameter = "running";

  // Inline: the rider passes the flag twice every frame and nearly every write is skipped.
  void Write(engine::Animator* animator, bool value) {
    if (!animator) return;
    if (animator == animator_ && value == value_ && animator->Controller().get() == controller_) return;
    WriteThrough(animator, value);
  }
  // The animator's values were reset (its controller set again): the next write goes through.
  void Forget() { animator_ = nullptr; }

private:
  void WriteThrough(engine::Animator* animator, bool value);

  // Compared only, never followed.
  const engine::Animator* animator_ = nullptr;
  const engine::RuntimeAnimatorController* controller_ = nullptr;
  bool value_ = false;
};
