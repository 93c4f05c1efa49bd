#pragma once
// The calendar clock: "now" and "today" in local time. Tests and deterministic runs inject the instant.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 4;  // 0 = Sunday
  int dayOfYear = 1;  // 1..366

  // "yyyy-MM-dd HH:mm:ss"
  std::string ToString() const;
  // "yyyy-MM-dd"
  std::string DateString() const;
  bool SameDate(const LocalDateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

class Calendar {
public:
  using Clock = std::chrono::system_clock;
  using Source = std::function<Clock::time_point()>;

  static Clock::time_point Now();
  static LocalDateTime LocalNow();
  // Local midnight of the current day.
  static LocalDateTime Today();
  // Milliseconds since the Unix epoch.
  static std::int64_t UnixMilliseconds();

  static LocalDateTime ToLocal(Clock::time_point t);
  // A local date and time as an instant (daylight saving resolved by the system).
  static Clock::time_point FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // Injects the clock; an empty source returns to the system clock.
  static void SetSource(Source source);
  // From this instant on, the calendar advances by elapsedSeconds() (a game clock run at its own pace).
  static void FollowClock(std::function<double()> elapsedSeconds);
  // Fixes the clock at one instant.
  static void SetNow(Clock::time_point t);
  static void SetLocalNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Moves an injected fixed clock on (no effect on the system clock).
  static void Advance(std::chrono::milliseconds d);
  static void UseSystemClock();
};

}  // namespace engine
