#pragma once
// The penalty popup of a failed incident: the amount charged, a title and an icon (or the package's
// own), and a close button that disposes it after 0.3 s and then tells its spawner.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "views/TownEvent/UI_PenaltyPopup.h"

class IncidentPenaltyPopup {
public:
  static constexpr float kCloseDelay = 0.3f;

  std::shared_ptr<TownEvent::UI_PenaltyPopup> view;

  // `money` is shown as given; `title` and `icon` replace the package's own when set. `playClose`
  // plays the closing transition before the delay. `onClosed` runs once, after the popup is gone.
  static std::shared_ptr<IncidentPenaltyPopup> Open(const std::string& money, std::optional<std::string> title,
                                                    std::optional<std::string> icon, bool playClose,
                                                    std::function<void()> onClosed);
  // What the close button does; a second press does nothing.
  void Close();
  bool Closing() const { return closing_; }

private:
  bool playClose_ = false;
  bool closing_ = false;
  std::function<void()> onClosed_;
};
