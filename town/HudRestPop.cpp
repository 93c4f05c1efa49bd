/*
 * Picks the bubble's picture by whether the branch is built, and binds the tap only when both
 * button and handler exist.
 */
#include "town/HudRestPop.h"

#include "merge_game/MergeGameMain3D.h"

HudRestPop::HudRestPop(engine::Node* go, bool built, std::function<void()> onTap)
    : Hud<Popup::UI_BuildBubbles>(go, "Popup", "BuildBubbles") {
  btnBuild = view->m_BtnBuildBubbles;
  popImg = btnBuild ? btnBuild->m_Build : nullptr;
  if (built && popImg) popImg->SetUrl(kUpgradeIcon);
  if (MergeGameMain3D::isGame || !btnBuild || !onTap) return;
  btnBuild->view->onClick.Set(std::move(onTap));
}
