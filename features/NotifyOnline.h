#pragma once
// The online-reward badge: on once today's online time has reached one hour, for the rest of the
// day (the main screen hides the whole button once the reward is taken). Its read also starts a new
// day's record just after midnight.
#include <memory>

#include "features/NotifyHelper.h"

class NotifyOnline : public NotifyHelper {
 public:
  explicit NotifyOnline(std::shared_ptr<fgui::GObject> redpoint) : NotifyHelper(std::move(redpoint)) {}
  bool CheckImpl() override;
};
