#pragma once
// Writes one log line whenever a page's tab controller shows another of its lists, so that a
// scripted run shows which list the player's next taps meet. The package switches the lists itself
// (button relations and display gears); this only follows the controller.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace fgui {
class Controller;
}

class TabSwitchLog {
 public:
  TabSwitchLog() = default;
  // `lists[i]` names what page i of `tabs` shows; the line reads "<page>: <lists[i]> shown".
  TabSwitchLog(const std::shared_ptr<fgui::Controller>& tabs, std::string page, std::vector<std::string> lists);
  ~TabSwitchLog();
  TabSwitchLog(TabSwitchLog&& other) noexcept;
  TabSwitchLog& operator=(TabSwitchLog&& other) noexcept;
  TabSwitchLog(const TabSwitchLog&) = delete;
  TabSwitchLog& operator=(const TabSwitchLog&) = delete;

 private:
  void Release();
  std::weak_ptr<fgui::Controller> tabs_;
  engine::SubscriptionId id_ = 0;
};
