#pragma once
// A bubble of the mini-game's entrance popup over a given object; made only by scripts.
#include "foundation/ui/Hud.h"
#include "views/SyntheticTakeout/UI_InteractionPopup.h"

class HudGameBg : public Hud<SyntheticTakeout::UI_InteractionPopup> {
public:
  explicit HudGameBg(engine::Node* go) : Hud<SyntheticTakeout::UI_InteractionPopup>(go, "SyntheticTakeout", "InteractionPopup") {}
};
