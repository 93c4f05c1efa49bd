#pragma once
// The rating bubble over a residential building after a delivery: a face, a food picture and five
// stars.
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/Hud.h"
#include "views/SceneUI/UI_BtnEvaluateBubbleAnimation.h"

class HudResident : public Hud<SceneUI::UI_BtnEvaluateBubbleAnimation> {
public:
  static constexpr int kStars = 5;

  std::shared_ptr<fgui::GLoader> Food;
  std::shared_ptr<fgui::GLoader> Expression;
  std::vector<std::shared_ptr<fgui::GLoader>> stars;
  std::vector<std::string> foodIcon;
  std::vector<std::string> goodExpression;
  std::vector<std::string> boodExpression;
  std::string goodstarUrl;
  std::string badstarUrl;

  // Builds the bubble on a residential building's rating panel.
  explicit HudResident(engine::Node* panel);

  // 5: a happy face over what was shown before; 0..4: an unhappy face, a food picture and that
  // many good stars of five; above 5: nothing changes.
  void ShowStart(int goodCount);
};
