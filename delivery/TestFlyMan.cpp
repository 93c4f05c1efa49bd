/*
 * Start gives the man and the car an override controller each, over the same base. StartPlay then
 * moves this object through three targets in one tween sequence and, between moves, has UseClip
 * put another clip into both overrides under the one name clipName.
 */
#include "delivery/TestFlyMan.h"

#include "delivery/SetupAnimatorOverrideController.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace {

// Makes sure the node has an animator and wraps the controller's base in a fresh override,
// starting on the first clip of the list. With an empty list the controller's own clip stays;
// without a node the result is null, which Take accepts.
std::shared_ptr<engine::AnimatorOverrideController> Dress(engine::Node* node, const engine::ControllerPtr& controller,
                                                         const std::string& clipName,
                                                         const std::vector<engine::ClipPtr>& clips) {
  if (!node) return nullptr;
  engine::Animator* animator = node->GetComponent<engine::Animator>();
  if (!animator) animator = node->AddComponent<engine::Animator>();
  animator->SetController(controller);
  auto over = std::make_shared<engine::AnimatorOverrideController>(
      SetupAnimatorOverrideController::GetEffectiveController(animator));
  if (!clips.empty()) over->Set(clipName, clips.front());
  animator->SetController(over);
  return over;
}

void Take(const std::shared_ptr<engine::AnimatorOverrideController>& over, const std::string& clipName,
          const std::vector<engine::ClipPtr>& clips, int index) {
  // An index beyond the list changes nothing: with two clips, steps 2 and 3 leave clip 1 in place.
  if (over && index >= 0 && index < static_cast<int>(clips.size())) over->Set(clipName, clips[index]);
}

}  // namespace

void TestFlyMan::Start() {
  // With no name set, the controller's last clip is the one to be replaced. This must precede
  // Dress, which uses the name as the override's key.
  if (clipName.empty() && _RuntimeAnimatorController) {
    auto clips = _RuntimeAnimatorController->AnimationClips();
    if (!clips.empty() && clips.back()) clipName = clips.back()->name;
  }
  manOverride = Dress(man.Get(), _RuntimeAnimatorController, clipName, manAnimList);
  carOverride = Dress(car.Get(), _RuntimeAnimatorController, clipName, carAnimList);
  nSeqIndex = 0;
}

void TestFlyMan::UseClip(int index) {
  nSeqIndex = index;
  Take(manOverride, clipName, manAnimList, index);
  Take(carOverride, clipName, carAnimList, index);
}

void TestFlyMan::StartPlay() {
  if (!Started()) {
    engine::Log::Warning("运行状态设置才有效");
    return;
  }
  engine::Log::Warning("targetPos1={targetPos1},2={targetPos2},3={targetPos3}");
  engine::Node* self = GetNode();
  const engine::Vector3 forward = self->Forward(), up = self->Up();
  // All targets are worked out from the starting pose. With the default sizes, from the origin
  // with forward along z and up along y, they are (0, 10, 5), (0, 10, 25) and (0, 0, 30).
  const engine::Vector3 target1 = self->Position() + forward * wPart1 + up * h;
  const engine::Vector3 target2 = target1 + forward * wPart2;
  const engine::Vector3 target3 = target2 + forward * wPart3 - up * h;
  UseClip(1);
  // The callbacks hold a handle rather than a bare this, because the sequence can call them after
  // the component is gone.
  engine::Ref<TestFlyMan> me(this);
  auto step = [me](int index, const char* line) {
    return [me, index, line] {
      if (!me) return;
      me->UseClip(index);
      engine::Log::Info(line);
    };
  };
  // A flight still under way is stopped first, or two sequences would move the same object at
  // once.
  if (sequence) sequence->Kill();
  sequence = engine::Tweens::NewSequence();
  sequence->Append(engine::Tweens::Move(self, target1, fPart1Time))
      .AppendCallback(step(2, "OnComplete1"))
      .Append(engine::Tweens::Move(self, target2, fPart2Time))
      .AppendCallback(step(3, "OnComplete2"))
      .Append(engine::Tweens::Move(self, target3, fPart3Time))
      .AppendCallback(step(0, "OnComplete3"));
}
