#pragma once
// The sign-in badge: on while nothing is signed today (or today's record is the slot to sign).
#include <memory>

#include "features/NotifyHelper.h"

class NotifyDailySign : public NotifyHelper {
 public:
  explicit NotifyDailySign(std::shared_ptr<fgui::GObject> redpoint) : NotifyHelper(std::move(redpoint)) {}
  bool CheckImpl() override;
};
