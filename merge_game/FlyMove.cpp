/*
 * Slides an object towards a target and then calls back. Set stores the trip and starts the
 * routine, and started_ keeps Start from overwriting a start point that Set has already taken.
 */
#include "merge_game/FlyMove.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void FlyMove::Start() {
  if (!started_) start_ = GetNode()->Position();
  started_ = true;
}

void FlyMove::Set(engine::Node* target, float life, DelegateVoid callback) {
  // Set before the first frame: the start is where the object is now.
  if (!started_) start_ = GetNode()->Position();
  started_ = true;
  target_ = target;
  life_ = life;
  callback_ = std::move(callback);
  StartCoroutine(Fly());
}

engine::Routine FlyMove::Fly() {
  float elapsed = 0;
  bool called = false;
  while (!called) {
    co_yield engine::WaitForEndOfFrame{};
    elapsed += engine::Time::DeltaTime();
    const float t = life_ > 0 ? std::clamp(elapsed / life_, 0.0f, 1.0f) : 1.0f;
    // Only the end is read anew: 0.5 s into a life of 2 s the object is a quarter of the way from
    // start_ to the target's present place. A lost target counts as start_.
    const engine::Vector3 to = target_ ? target_->Position() : start_;
    GetNode()->SetPosition(start_ + (to - start_) * t);
    if (elapsed >= life_) {
      called = true;
      // Moved out before the call, so a callback that calls Set can store a new one.
      if (auto done = std::move(callback_)) done();
    }
  }
}
