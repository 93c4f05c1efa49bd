/*
 * Supplies the current instant from a fixed value, an injected function or the system clock, in
 * that order of precedence. Now makes the choice and the other queries for the present derive from
 * it, so one injection changes them all. The choice is process-wide state behind a mutex.
 */
#include "platform/device/Calendar.h"

#include <ctime>
#include <mutex>

#include <fmt/format.h>

namespace engine {
namespace {

struct CalendarState {
  std::mutex mutex;
  Calendar::Source source;
  bool fixed = false;
  Calendar::Clock::time_point fixedNow{};
};

CalendarState& State() {
  static CalendarState state;
  return state;
}

}  // namespace

std::string LocalDateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::string LocalDateTime::DateString() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

Calendar::Clock::time_point Calendar::Now() {
  CalendarState& s = State();
  Source source;
  {
    // The source is copied under the lock but called after it is released, so a source that calls
    // a setter here does not deadlock on the mutex.
    std::lock_guard lock(s.mutex);
    if (s.fixed) return s.fixedNow;
    source = s.source;
  }
  return source ? source() : Clock::now();
}

LocalDateTime Calendar::LocalNow() { return ToLocal(Now()); }

LocalDateTime Calendar::Today() {
  LocalDateTime t = LocalNow();
  t.hour = t.minute = t.second = t.millisecond = 0;
  return t;
}

std::int64_t Calendar::UnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

LocalDateTime Calendar::ToLocal(Clock::time_point t) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  int rest = static_cast<int>(ms % 1000);
  // Division truncates toward zero, so instants before 1970 borrow a second: -1 ms becomes second
  // -1 with 999 ms.
  if (rest < 0) {
    rest += 1000;
    --secs;
  }
  std::tm tm{};
  localtime_r(&secs, &tm);
  LocalDateTime r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  r.second = tm.tm_sec;
  r.millisecond = rest;
  r.dayOfWeek = tm.tm_wday;
  r.dayOfYear = tm.tm_yday + 1;
  return r;
}

Calendar::Clock::time_point Calendar::FromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // -1 makes mktime work out whether daylight saving applies. It also normalises fields, so 32
  // January becomes 1 February.
  tm.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&tm));
}

void Calendar::SetSource(Source source) {
  CalendarState& s = State();
  std::lock_guard lock(s.mutex);
  // Now looks at fixed first, so without this reset a source set after SetNow would stay hidden.
  s.fixed = false;
  s.source = std::move(source);
}

void Calendar::FollowClock(std::function<double()> elapsedSeconds) {
  // start is taken before SetSource locks and replaces the source, so the calendar goes on from
  // the instant in force, fixed or not. With elapsed() at 1.5 it reads start plus 1.5 seconds.
  SetSource([start = Now(), elapsed = std::move(elapsedSeconds)] {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(elapsed()));
  });
}

void Calendar::SetNow(Clock::time_point t) {
  CalendarState& s = State();
  std::lock_guard lock(s.mutex);
  s.fixed = true;
  s.fixedNow = t;
}

void Calendar::SetLocalNow(int year, int month, int day, int hour, int minute, int second) {
  SetNow(FromLocal(year, month, day, hour, minute, second));
}

void Calendar::Advance(std::chrono::milliseconds d) {
  CalendarState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.fixed) s.fixedNow += d;
}

void Calendar::UseSystemClock() { SetSource(nullptr); }

}  // namespace engine
