#pragma once
// A short reward effect in the middle of the main screen: a UI component centred on the screen, shown
// for a fixed time on the main screen's widget, then disposed. Its caller starts it and leaves it.
#include <memory>

namespace fgui {
class GComponent;
}

class CenterPlayEffect : public std::enable_shared_from_this<CenterPlayEffect> {
public:
  std::shared_ptr<fgui::GComponent> effect;

  virtual ~CenterPlayEffect() = default;
  CenterPlayEffect(const CenterPlayEffect&) = delete;
  CenterPlayEffect& operator=(const CenterPlayEffect&) = delete;

  // Starts the effect; it holds itself until its last step and ends with the main screen's widget.
  virtual void EffectRun() = 0;

protected:
  // Takes the effect's component and centres it on the screen.
  explicit CenterPlayEffect(std::shared_ptr<fgui::GComponent> component);
};
