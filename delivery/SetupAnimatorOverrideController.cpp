/*
 * Records the clips of the animator's controller by name, then puts override controllers on the
 * animator in which a clip gives way to a copy that raises an event at its end. The event returns
 * by method name through OnAnimationEvent. The static lookup also serves code that needs the plain
 * controller as the base of its own override.
 */
#include "delivery/SetupAnimatorOverrideController.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Node.h"

engine::ControllerPtr SetupAnimatorOverrideController::GetEffectiveController(engine::ControllerPtr controller) {
  // Steps down one override at a time: an override over an override over a plain controller yields
  // the plain one. A null controller, or an override without a base, ends the loop with null.
  while (auto over = std::dynamic_pointer_cast<const engine::AnimatorOverrideController>(controller))
    controller = over->BaseController();
  return controller;
}

engine::ControllerPtr SetupAnimatorOverrideController::GetEffectiveController(const engine::Animator* animator) {
  return animator ? GetEffectiveController(animator->Controller()) : nullptr;
}

void SetupAnimatorOverrideController::RebuildClipMap(const engine::Animator& animator) {
  _clipMap.clear();
  if (!animator.Controller()) return;
  for (const engine::ClipPtr& clip : animator.Controller()->AnimationClips()) {
    if (!clip) continue;
    auto it = std::find_if(_clipMap.begin(), _clipMap.end(), [&](const auto& e) { return e.first == clip->name; });
    // A repeated name takes the later clip but keeps its first position in the list.
    if (it != _clipMap.end())
      it->second = clip;
    else
      _clipMap.emplace_back(clip->name, clip);
  }
}

void SetupAnimatorOverrideController::Start() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  RebuildClipMap(*animator);
  for (const auto& [name, clip] : _clipMap) {
    if (!clip) continue;
    engine::Log::Info("切换 $" + name + "--- $" + clip->name);
    auto over = std::make_shared<engine::AnimatorOverrideController>(GetEffectiveController(animator));
    // Clips are shared assets: the event goes on a copy that only this override plays.
    auto withEvent = std::make_shared<engine::AnimationClip>(*clip);
    // Placed at the clip's full length, so it fires as the clip ends; the string must match the
    // one tested in OnAnimationEvent.
    withEvent->events.push_back({clip->length, "OnOpenComplete"});
    over->Set(name, withEvent);
    animator->SetController(over);
  }
  // Rebuilt only after the loop, which iterates over _clipMap and would be left with invalid
  // iterators by a rebuild inside it.
  RebuildClipMap(*animator);
}

void SetupAnimatorOverrideController::OnOpenComplete() { engine::Log::Info("呵呵"); }

void SetupAnimatorOverrideController::OnAnimationEvent(const std::string& method) {
  if (method == "OnOpenComplete") OnOpenComplete();
}
