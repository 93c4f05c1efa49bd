#pragma once
// The merge mini-game controller on "MergeGame3D"; the level load makes it the instance.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class MergeGameMain3D : public engine::Component {
public:
  static engine::Ref<MergeGameMain3D> _instance;
  static MergeGameMain3D* Instance() { return _instance.Get(); }
  // The mini-game component exists and its object is active itself.
  static bool IsActive();
  // The mini-game is being played; the town ignores taps and hides its bubbles meanwhile.
  static inline bool isGame = false;
  // Raised at every game over: 1 when at least one box was packed, else 0.
  engine::Event<int> RewardCount;
};
