/*
 * Checks the calendar under a fixed, a callback-driven and a followed clock. The clock source is
 * static state shared by the whole process, so each test ends with UseSystemClock to keep its
 * source from reaching later tests.
 */
#include <gtest/gtest.h>

#include "platform/device/Calendar.h"

using engine::Calendar;

TEST(Calendar, InjectedClockGivesLocalDateAndTime) {
  Calendar::SetLocalNow(2026, 12, 31, 23, 59, 30);
  auto now = Calendar::LocalNow();
  EXPECT_EQ(now.ToString(), "2026-12-31 23:59:30");
  EXPECT_EQ(now.dayOfYear, 365);
  EXPECT_EQ(now.dayOfWeek, 4);  // a Thursday
  EXPECT_EQ(Calendar::Today().ToString(), "2026-12-31 00:00:00");
  Calendar::Advance(std::chrono::seconds(45));
  EXPECT_EQ(Calendar::LocalNow().DateString(), "2027-01-01");  // the day rolls over
  EXPECT_FALSE(Calendar::LocalNow().SameDate(now));

  int calls = 0;
  // The source captures a local by reference, so it has to be replaced before the test returns.
  // One read asks it exactly once.
  Calendar::SetSource([&] {
    ++calls;
    return Calendar::FromLocal(2020, 2, 29, 12);
  });
  EXPECT_EQ(Calendar::LocalNow().ToString(), "2020-02-29 12:00:00");
  EXPECT_EQ(calls, 1);
  Calendar::UseSystemClock();
  EXPECT_GT(Calendar::LocalNow().year, 2020);
}

TEST(Calendar, FollowedClockAdvancesFromTheMomentItWasTaken) {
  Calendar::SetLocalNow(2000, 1, 1);
  double elapsed = 0;
  Calendar::FollowClock([&] { return elapsed; });
  EXPECT_EQ(Calendar::LocalNow().ToString(), "2000-01-01 00:00:00");
  // 90.5 seconds after midnight is 00:01:30 and 500 milliseconds.
  elapsed = 90.5;
  EXPECT_EQ(Calendar::LocalNow().ToString(), "2000-01-01 00:01:30");
  EXPECT_EQ(Calendar::LocalNow().millisecond, 500);
  Calendar::UseSystemClock();
}
