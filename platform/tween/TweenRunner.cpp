#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
  hook_ = engine_.Hook(Stage::Tweens).Subscribe([this](float dt) { Advance(dt); });
}

TweenRunner::~TweenRunner() { engine_.Hook(Stage::Tweens).Unsubscribe(hook_); }

TweenRunner* TweenRunner::Current() { return CurrentInstance<TweenRunner>::Get(); }

void TweenRunner::Add(TweenPtr tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenRunner::Advance(float dt) {
  // Callbacks may add or kill tweens: walk the tweens there were at the start (those added now start
  // next frame) until a KillAll has killed them all, holding each while it runs.
  const std::size_t count = tweens_.size();
  const std::uint64_t clears = clears_;
  for (std::size_t i = 0; i < count && i < tweens_.size() && clears_ == clears; ++i) {
    if (tweens_[i]->Nested() || !tweens_[i]->IsActive()) continue;
    TweenPtr t = tweens_[i];
    t->Advance(dt);
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return t->Nested() || !t->IsActive(); });
}

int TweenRunner::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  std::vector<TweenPtr> now = tweens_;
  int n = 0;
  for (const TweenPtr& t : now)
    if (t->IsActive() && !t->Nested() && t->Target() == target) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

void TweenRunner::KillAll() {
  ++clears_;
  std::vector<TweenPtr> now = std::move(tweens_);
  tweens_.clear();
  for (const TweenPtr& t : now) t->Kill(false);
}

}  // namespace engine
