#pragma once
// The coin shower of the online reward: the "GoldCoins" component in the middle of the main screen
// for 1.25 s. It lives on the main screen's widget, so closing the popup does not cut it short.
#include <memory>

#include "features/CenterPlayEffect.h"

class OnlineGotRewardEffect : public CenterPlayEffect {
 public:
  static constexpr float kShowSeconds = 1.25f;

  static std::shared_ptr<OnlineGotRewardEffect> Create();
  static std::shared_ptr<fgui::GComponent> CreateEffect();
  void EffectRun() override;

  OnlineGotRewardEffect();
};
