#pragma once
// Local calendar date-times and time spans as the save files hold them: 100-nanosecond ticks,
// date-times counted from 0001-01-01 00:00:00 local time.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TimeSpan {
public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(s * kTicksPerSecond); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr std::int64_t TotalSeconds() const { return ticks_ / kTicksPerSecond; }

  // [-][d.]hh:mm:ss[.fffffff]
  std::string ToString() const;
  static std::optional<TimeSpan> Parse(std::string_view text);

  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
  std::int64_t ticks_ = 0;
};

class DateTime {
public:
  constexpr DateTime() = default;  // 01/01/0001 00:00:00, the earliest date
  constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
  // Calendar parts are not range-checked here; see Parse for checked input.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // The local "now". Tests and the engine calendar can replace the source; nullptr restores the system clock.
  static DateTime Now();
  static void SetClock(std::function<DateTime()> clock);

  constexpr std::int64_t Ticks() const { return ticks_; }
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }
  bool SameDay(DateTime other) const { return Date() == other.Date(); }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / (3600 * TimeSpan::kTicksPerSecond) % 24); }
  int Minute() const { return static_cast<int>(ticks_ / (60 * TimeSpan::kTicksPerSecond) % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }

  // MM/dd/yyyy HH:mm:ss, fractions of a second dropped.
  std::string ToString() const;
  // Reads the written form back; one- or two-digit parts and a missing time of day are accepted.
  static std::optional<DateTime> Parse(std::string_view text);

  DateTime operator+(TimeSpan s) const { return DateTime(ticks_ + s.Ticks()); }
  TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
  std::int64_t ticks_ = 0;
};
