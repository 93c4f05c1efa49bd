#pragma once
// The floating "+amount" over the town when an incident is solved: it rises and goes.
#include "data/Money.h"
#include "foundation/ui/Hud.h"
#include "platform/core/Routine.h"
#include "views/SceneUI/UI_DigitalAnimation.h"

class RewardCoin : public Hud<SceneUI::UI_DigitalAnimation> {
public:
  static constexpr float kRiseHeight = 5.0f;  // world height it rises to
  static constexpr float kRiseSeconds = 2.0f;

  // The number on `object`, a scene object the caller made at the place of the reward. The amount
  // is shown in full digits.
  RewardCoin(engine::Node* object, const Money& amount);

  // Rises, then destroys the object. The caller starts it on one of its own components; it reads
  // nothing of this coin after it has started, so the coin itself may go at once.
  engine::Routine Run();
};
