/*
 * Ties one log subscription to the lifetime of a movable object: the constructor subscribes, and
 * Release, run by the destructor and by move assignment, unsubscribes.
 */
#include "foundation/ui/TabSwitchLog.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/Controller.h"

TabSwitchLog::TabSwitchLog(const std::shared_ptr<fgui::Controller>& tabs, std::string page,
                           std::vector<std::string> lists) {
  if (!tabs) return;
  tabs_ = tabs;
  // The controller's own event stores this handler, so a strong pointer here would keep the
  // controller alive through itself.
  std::weak_ptr<fgui::Controller> weak = tabs;
  id_ = tabs->onChanged.Add([weak, page = std::move(page), lists = std::move(lists)] {
    auto c = weak.lock();
    if (!c) return;
    const int shown = c->selectedIndex();
    // With two lists, index 1 logs the second, while -1 or 2 takes the other branch.
    if (shown >= 0 && shown < static_cast<int>(lists.size()))
      engine::Log::Info(page + ": " + lists[static_cast<std::size_t>(shown)] + " shown");
    else
      engine::Log::Info(page + ": tab " + std::to_string(shown) + " shows no list");
  });
}

TabSwitchLog::~TabSwitchLog() { Release(); }

// The source is left with id 0, so its destructor removes nothing.
TabSwitchLog::TabSwitchLog(TabSwitchLog&& other) noexcept
    : tabs_(std::move(other.tabs_)), id_(std::exchange(other.id_, 0)) {}

TabSwitchLog& TabSwitchLog::operator=(TabSwitchLog&& other) noexcept {
  if (this != &other) {
    // Drops this object's own subscription first; overwriting the id would leave that handler
    // attached.
    Release();
    tabs_ = std::move(other.tabs_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void TabSwitchLog::Release() {
  if (auto c = tabs_.lock(); c && id_) c->onChanged.Remove(id_);
  id_ = 0;
  tabs_.reset();
}
