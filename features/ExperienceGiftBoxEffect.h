#pragma once
// The gift box's experience effect: the "Experience" component in the middle of the main screen for
// 1.25 s, then the top bar's flash and the level button's light for 0.5 s.
#include <memory>

#include "features/CenterPlayEffect.h"

namespace fgui {
class GImage;
class Transition;
}  // namespace fgui
namespace Top {
class UI_TopNav;
}

class ExperienceGiftBoxEffect : public CenterPlayEffect {
public:
  static constexpr float kShowSeconds = 1.25f, kLightSeconds = 0.5f;

  std::weak_ptr<fgui::Transition> titleCompanyTransition;  // the top bar's m_t0
  std::weak_ptr<fgui::GImage> goldLight;                    // the level button's light

  static std::shared_ptr<ExperienceGiftBoxEffect> Create(const std::shared_ptr<Top::UI_TopNav>& topNav);
  static std::shared_ptr<fgui::GComponent> CreateEffect();
  void EffectRun() override;

  explicit ExperienceGiftBoxEffect(const std::shared_ptr<Top::UI_TopNav>& topNav);
};
