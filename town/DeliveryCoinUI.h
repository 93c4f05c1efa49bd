#pragma once
// The money pop over a residential building when an order is handed over: "+" and the amount,
// rising for a while before its object goes.
#include <memory>

#include "data/Money.h"
#include "foundation/ui/Hud.h"
#include "platform/core/Routine.h"
#include "views/SceneUI/UI_AddGoldCoins.h"

class DeliveryCoinUI : public Hud<SceneUI::UI_AddGoldCoins> {
public:
  // The world height the pop rises to, and over how many seconds.
  float high = 0;
  float duration = 0;

  // The pop on `anchor`, sized and timed by the running parameters.
  DeliveryCoinUI(engine::Node* anchor, const Money& money);
  // The floating-number panel ("DigitalAnimation") on `anchor`, rising to `high` over `duration`
  // seconds; its text is left to the caller.
  DeliveryCoinUI(engine::Node* anchor, float high, float duration);

  // Rises, then destroys the anchor.
  engine::Routine Run();
  // Runs a pop that the routine itself keeps alive.
  static engine::Routine Play(std::shared_ptr<DeliveryCoinUI> pop);
};
