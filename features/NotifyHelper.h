#pragma once
// A red-dot badge: shows its dot while something behind the button waits for the player. From the
// moment it is made it checks its condition once a second. The loop ends when the badge itself or
// its dot object is gone, so a badge of an earlier screen never polls destroyed objects.
#include <memory>

#include "platform/core/Task.h"
#include "platform/ui/GObject.h"

class NotifyHelper {
 public:
  explicit NotifyHelper(std::shared_ptr<fgui::GObject> redpoint);
  virtual ~NotifyHelper() = default;
  NotifyHelper(const NotifyHelper&) = delete;
  NotifyHelper& operator=(const NotifyHelper&) = delete;

  // Shows the dot when flag is true, hides it otherwise.
  virtual void Notify(bool flag);
  // Whether the dot should be shown now; every kind overrides it.
  virtual bool CheckImpl();

  // The dot; the badge never owns it. Null once it is gone.
  std::shared_ptr<fgui::GObject> Red() const { return red_.lock(); }
  // Whether the check loop still runs; an error in a check ends it for good.
  bool Running() const { return running_; }

  static constexpr float kInterval = 1.0f;

 private:
  engine::Task Check();

  std::weak_ptr<fgui::GObject> red_;
  // The loop's owner: the loop is cancelled with the badge.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool running_ = false;
};
