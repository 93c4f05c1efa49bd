#pragma once
// Runs tweens in the engine's tween stage on the scaled frame time (time scale 0 freezes them).
// The most recently constructed live runner is current; the factories in Tween.h add to it.
#include <cstdint>
#include <vector>

#include "platform/app/CurrentInstance.h"
#include "platform/tween/Tween.h"

namespace engine {

class Engine;

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  static TweenRunner* Current();

  void Add(TweenPtr tween);
  void Advance(float dt);
  int Kill(const Object* target, bool complete);
  void KillAll();
  std::size_t Count() const { return tweens_.size(); }

 private:
  Engine& engine_;
  std::uint64_t hook_ = 0;
  std::vector<TweenPtr> tweens_;
  std::uint64_t clears_ = 0;  // KillAll calls, so a walk of tweens_ sees the list was emptied
  CurrentInstance<TweenRunner> current_{this};
};

}  // namespace engine
