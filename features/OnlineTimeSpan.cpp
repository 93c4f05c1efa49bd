/*
 * Holds one day's online time and reward flag, resetting both through KeepDay() before the time is
 * read or written.
 */
#include "features/OnlineTimeSpan.h"

bool OnlineTimeSpan::isSameDate() const { return currentDate.SameDay(DateTime::Now()); }

bool OnlineTimeSpan::KeepDay() {
  if (isSameDate()) return true;
  spanTicks = 0;
  currentDate = DateTime::Now().Date();
  rewardGot = false;
  ValueChange.Raise(false);
  return false;
}

TimeSpan OnlineTimeSpan::Value() {
  KeepDay();
  return TimeSpan(spanTicks);
}

void OnlineTimeSpan::SetValue(TimeSpan v) {
  // A value worked out before the day changed is dropped.
  if (KeepDay()) spanTicks = v.Ticks();
}

void OnlineTimeSpan::SetGot(bool v) {
  rewardGot = v;
  ValueChange.Raise(v);
}
