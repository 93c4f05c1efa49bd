#include "delivery/RunningFlag.h"

namespace {
// A controller without the flag warns at every write, so such writes are never skipped.
bool HasFlag(const engine::RuntimeAnimatorController* controller) {
  const engine::AnimatorController* graph = controller ? controller->Effective() : nullptr;
  if (!graph) return false;
  const int i = graph->FindParameter(RunningFlag::kParameter);
  return i >= 0 && graph->Parameters()[static_cast<std::size_t>(i)].type == engine::AnimatorParameterType::Bool;
}
}  // namespace

void RunningFlag::WriteThrough(engine::Animator* animator, bool value) {
  const engine::RuntimeAnimatorController* controller = animator->Controller().get();
  animator->SetBool(kParameter, value);
  if (HasFlag(controller)) {
    animator_ = animator;
    controller_ = controller;
    value_ = value;
  } else {
    Forget();
  }
}
