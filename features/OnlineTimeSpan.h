#pragma once
// Today's online time, kept in the global save. A read or write on another calendar day first starts
// the new day.
#include <cstdint>
#include <tuple>

#include "data/DateTime.h"
#include "data/SaveJson.h"
#include "platform/core/Event.h"

class OnlineTimeSpan {
public:
  std::int64_t spanTicks = 0;
  DateTime currentDate;  // the earliest date, so the first read starts a new day
  bool rewardGot = false;
  // Raised with false when a new day resets the record and with the new flag when Got is written.
  // Several listeners (the save mark, the main screen's online button) sit side by side. Not saved.
  engine::Event<bool> ValueChange;

  TimeSpan Value();
  void SetValue(TimeSpan v);
  bool Got() const { return rewardGot; }
  void SetGot(bool v);
  bool isSameDate() const;

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(OnlineTimeSpan, spanTicks), SAVE_FIELD(OnlineTimeSpan, currentDate),
                      SAVE_FIELD(OnlineTimeSpan, rewardGot)};
  }

private:
  // Resets on a new day; false when it did.
  bool KeepDay();
};
