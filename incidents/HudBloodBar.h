#pragma once
// The tap button with a life bar over the food thief and the rival car.
#include <memory>

#include "foundation/ui/Hud.h"
#include "views/SceneUI/UI_BtnThief.h"

class HudBloodBar : public Hud<SceneUI::UI_BtnThief> {
public:
  std::shared_ptr<fgui::GImage> _bloodBar;
  std::shared_ptr<fgui::GLoader> _text;
  std::shared_ptr<fgui::GComponent> btn;

  explicit HudBloodBar(engine::Node* frame);
  // The hit animation.
  void Play();
  // The bar's fill, 0 to 1.
  void SetFill(float amount);
  float Fill() const;
};
