#pragma once
// The branch's bubble: a build icon over an unbuilt branch, an upgrade icon over a built one; a tap
// opens the branch's confirmation.
#include <functional>
#include <memory>

#include "foundation/ui/Hud.h"
#include "views/Popup/UI_BuildBubbles.h"

class HudRestPop : public Hud<Popup::UI_BuildBubbles> {
public:
  static constexpr const char* kUpgradeIcon = "ui://n16w4m5p9ti14h";

  std::shared_ptr<Popup::UI_BtnBuildBubbles> btnBuild;
  std::shared_ptr<fgui::GLoader> popImg;

  // No tap action is bound while the mini-game runs.
  HudRestPop(engine::Node* go, bool built, std::function<void()> onTap);
};
