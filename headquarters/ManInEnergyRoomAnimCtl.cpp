/*
 * Poses a staff figure by setting animator bools and swapping the clip behind "rest". Awake has to
 * run first: without the override controller it makes, SetRestPose does nothing. The timed steps
 * follow a clock, not the end of an animation.
 */
#include "headquarters/ManInEnergyRoomAnimCtl.h"

#include <string>

#include "foundation/ResLoadManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"

namespace {
// op is taken by value, so the coroutine keeps it alive through the wait even when the caller
// drops its copy.
engine::Task CompleteAfter(engine::AsyncOperationPtr op, float seconds) {
  co_await engine::Delay{seconds};
  op->Complete();
}
}  // namespace

void ManInEnergyRoomAnimCtl::Awake() {
  engine::Node* model = GetNode();
  engine::Animator* a = model->GetComponent<engine::Animator>();
  if (!a) a = model->AddComponent<engine::Animator>();
  animator = a;
  originAnimatorController = engine::LoadController(std::string(ResLoadManager::kRoot) + kControllerPath);
  if (!originAnimatorController) return;  // logged by the loader; the figure walks unanimated
  overrideCtl = std::make_shared<engine::AnimatorOverrideController>(originAnimatorController);
  a->SetController(overrideCtl);
  clipsOverrides.Fill(*overrideCtl);
}

void ManInEnergyRoomAnimCtl::SetRestPose(engine::ClipPtr clip) {
  if (!overrideCtl) return;
  clipsOverrides.Set("rest", std::move(clip));
  clipsOverrides.ApplyTo(*overrideCtl);
}

void ManInEnergyRoomAnimCtl::Walk(bool flag) {
  if (engine::Animator* a = animator.Get()) a->SetBool("running", flag);
}

// The bool switches at once; the operation completes 2 s later for either flag, with or without an
// animator.
engine::AsyncOperationPtr ManInEnergyRoomAnimCtl::ChargeEnergy(bool flag) {
  if (engine::Animator* a = animator.Get()) a->SetBool("rest", flag);
  return After2s();
}

engine::AsyncOperationPtr ManInEnergyRoomAnimCtl::Reception() { return After2s(); }

engine::AsyncOperationPtr ManInEnergyRoomAnimCtl::After2s() {
  auto op = std::make_shared<engine::AsyncOperation>();
  GetNode()->GetEngine()->StartTask(CompleteAfter(op, kStepSeconds), this);
  return op;
}
