#pragma once
// Today's online time, kept in the global save. A read or write on another calendar day first starts
// the new day.
#include <cstdint>
#include <functional>
#include <tuple>

#include "data/DateTime.h"
#include "data/SaveJson.h"

class OnlineTimeSpan {
public:
  std::int64_t spanTicks = 0;
  DateTime currentDate;  // the earliest date, so the first read starts a new day
  bool rewardGot = false;
  std::function<void(bool)> ValueChange;  // not saved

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
