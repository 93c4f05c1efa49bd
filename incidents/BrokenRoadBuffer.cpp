/*
 * Shakes the rider's children with endless tweens and keeps a SpeedDebuffer on the rider
 * meanwhile. Awake lets one effect per rider through, Start builds the tweens, Update plays or
 * pauses them by the body's current clip, and OnDestroy ends both.
 */
#include "incidents/BrokenRoadBuffer.h"

#include "delivery/DeliveryRider.h"
#include "foundation/LogSection.h"
#include "incidents/SpeedDebuffer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

bool BrokenRoadBuffer::IsRunningClip(const std::string& clip) {
  // "Running" does not end in "Run", so it needs a test of its own.
  return clip == kRunningClip || clip.ends_with("Run");
}

void BrokenRoadBuffer::Awake() {
  if (GetNode()->GetComponents<BrokenRoadBuffer>().size() > 1) {
    // Start and Update check this flag in case they still run before the removal. The duplicate's
    // tweens and debuff stay empty, so its OnDestroy leaves the first effect's alone.
    second_ = true;
    engine::Destroy(this);
  }
  selfrider = GetComponent<DeliveryRider>();
}

void BrokenRoadBuffer::Start() {
  if (second_) return;
  LogSection::Log("道路损坏buff", LogSection::kLoadingPhase);
  debuff = GetComponent<SpeedDebuffer>();
  if (!debuff) debuff = GetNode()->AddComponent<SpeedDebuffer>();
  // Copied: a shake never adds or removes children, but the list is the node's own.
  std::vector<engine::Node*> children = GetNode()->Children();
  for (engine::Node* child : children) {
    engine::TweenPtr shake =
        engine::Tweens::Shake(child, kShakeSeconds, engine::Vector3{0.6f, 0.6f, 0}, kShakeVibrato, true);
    shake->SetLoops(-1);
    tweens.push_back(std::move(shake));
  }
}

void BrokenRoadBuffer::Update() {
  if (second_) return;
  const DeliveryRider* rider = selfrider.Get();
  const bool running = rider && IsRunningClip(rider->AnimationName());
  for (const engine::TweenPtr& t : tweens) {
    if (running)
      t->Play();
    else
      t->Pause();
  }
}

void BrokenRoadBuffer::OnDestroy() {
  // Killing a shake puts its child back where it started.
  for (const engine::TweenPtr& t : tweens) t->Kill();
  tweens.clear();
  if (SpeedDebuffer* d = debuff.Get()) engine::Destroy(d);
}
