#pragma once
// A button: title, icon, selected state by mode, and clicks (touch or programmatic).
#include <memory>

#include "platform/ui/GLabel.h"

namespace fgui {

class Controller;

enum class ButtonMode { Common, Check, Radio };

class GButton : public TitledComponent {
 public:
  GButton() { opaque_ = true; }

  EventListener onChanged;  // the selected state changed by a click
  bool changeStateOnClick = true;

  bool selected() const { return selected_; }
  // Does not raise onChanged, as for the game's own state changes.
  void SetSelected(bool v);
  ButtonMode mode() const { return mode_; }
  void SetMode(ButtonMode m);

  // Clicks the button as a tap would: its mode acts, then onClick runs and bubbles.
  void FireClick(bool downEffect = true);
  void OnClickPassing(EventContext& ctx) override;
  void Dispose() override;

  // A click selects this page of the controller, as the package links a switch button to its page;
  // not a click listener, so replacing the listeners keeps it.
  void SetRelatedController(const std::shared_ptr<Controller>& controller, int pageIndex);
  std::shared_ptr<Controller> relatedController() const { return relatedController_.lock(); }
  int relatedPageIndex() const { return relatedPage_; }

 private:
  std::weak_ptr<Controller> relatedController_;
  int relatedPage_ = -1;
  bool selected_ = false;
  ButtonMode mode_ = ButtonMode::Common;
};

}  // namespace fgui
