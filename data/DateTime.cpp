/*
 * Turns 100-nanosecond tick counts into calendar dates and texts, and back. Both directions go
 * through a day number counted from 0001-01-01: building a date adds the time of day to that
 * number, while reading year, month or day divides the ticks down to it. The current time comes
 * from a replaceable clock function held in one shared place, and from the engine calendar when
 * none is set. The parsers walk the text with one position shared by small reading steps, and give
 * nullopt unless the whole text fits.
 */
#include "data/DateTime.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/device/Calendar.h"

namespace {

constexpr std::int64_t kTicksPerMinute = 60 * TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. For 0001-01-01 the month index is 10, giving (153 * 10 + 2) / 5 =
  // 306, which the 306 subtracted below brings to 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 306;  // 0001-01-01 is day 0
}

struct Civil {
  int year;
  unsigned month, day;
};

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days. Day
// 0 becomes 306, month index 10 and day 1, which is January of year 0 + 1.
Civil CivilFromDays(std::int64_t z) {
  z += 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399, so the day doesn't spill into a year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::kTicksPerDay); }

// The month must be 1 to 12, as it indexes the table; Parse checks it before calling.
unsigned DaysInMonth(int y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

DateTime SystemNow() {
  const auto now = engine::Calendar::Now();  // injectable, shared with the rest of the game
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The part of a second that the calendar fields lose, in ticks: 250 ms gives 2,500,000. A
  // negative remainder, possible if the conversion to time_t rounded up, counts as 0.
  const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       now - std::chrono::system_clock::from_time_t(t)).count() / 100;
  return DateTime(DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, local.tm_sec).Ticks() + (sub > 0 ? sub : 0));
}

// A local static is built on first use, so the clock can be set or read during the start-up of
// other static objects.
std::function<DateTime()>& Clock() {
  static std::function<DateTime()> clock;
  return clock;
}

// Reads an unsigned decimal of 1..maxDigits digits at text[pos].
bool Number(std::string_view text, std::size_t& pos, int maxDigits, std::int64_t& out) {
  const std::size_t start = pos;
  out = 0;
  // Stops at maxDigits without failing; the surplus digit then fails the caller's next step. With
  // two digits allowed, "123/" reads 12 and the expected '/' meets '3'.
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && static_cast<int>(pos - start) < maxDigits) {
    out = out * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

// Moves on only after a match, so callers can also probe for optional parts.
bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos < text.size() && text[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

void Pad2(std::string& out, std::int64_t v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  // Parts past their range carry over: hour 24 gives midnight of the next day.
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(days * TimeSpan::kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                  second * TimeSpan::kTicksPerSecond);
}

// An empty function tests false, which is how SetClock(nullptr) brings the system clock back.
DateTime DateTime::Now() { return Clock() ? Clock()() : SystemNow(); }
void DateTime::SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return static_cast<int>(CivilOf(ticks_).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(ticks_).day); }

std::string DateTime::ToString() const {
  const Civil c = CivilOf(ticks_);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", c.month, c.day, c.year, Hour(), Minute(), Second());
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  std::size_t pos = 0;
  std::int64_t mo, d, y, h = 0, mi = 0, s = 0;
  if (!Number(text, pos, 2, mo) || !Expect(text, pos, '/') || !Number(text, pos, 2, d) || !Expect(text, pos, '/') ||
      !Number(text, pos, 4, y))
    return std::nullopt;
  // The time of day may be missing as a whole, leaving midnight, but once anything follows the
  // year a complete time must, up to the end of the text.
  if (pos < text.size()) {
    if (!Expect(text, pos, ' ') || !Number(text, pos, 2, h) || !Expect(text, pos, ':') || !Number(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !Number(text, pos, 2, s) || pos != text.size())
      return std::nullopt;
  }
  // Order matters: the month is checked before DaysInMonth uses it. 02/29/2024 passes and
  // 02/29/2023 doesn't. The time needs no lower bounds because Number accepts no sign.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(static_cast<int>(y), static_cast<unsigned>(mo)) ||
      h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  return FromParts(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
                   static_cast<int>(mi), static_cast<int>(s));
}

std::string TimeSpan::ToString() const {
  std::string out;
  // Magnitude as unsigned so that the most negative span still prints.
  std::uint64_t t = ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
  if (ticks_ < 0) out += '-';
  const std::uint64_t days = t / kTicksPerDay;
  // The day part appears only when it isn't zero: 90061 seconds print as 1.01:01:01.
  if (days) out += std::to_string(days) + '.';
  Pad2(out, static_cast<std::int64_t>(t / kTicksPerHour % 24));
  out += ':';
  Pad2(out, static_cast<std::int64_t>(t / kTicksPerMinute % 60));
  out += ':';
  Pad2(out, static_cast<std::int64_t>(t / kTicksPerSecond % 60));
  if (const std::uint64_t frac = t % kTicksPerSecond) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(frac));
    out += buf;
  }
  return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = Expect(text, pos, '-');
  std::int64_t first, days = 0, h, mi, s, frac = 0;
  // This number is days or hours; only the character after it, '.' or ':', tells which.
  if (!Number(text, pos, 8, first)) return std::nullopt;
  if (Expect(text, pos, '.')) {
    days = first;
    if (!Number(text, pos, 2, h)) return std::nullopt;
  } else {
    h = first;
  }
  if (!Expect(text, pos, ':') || !Number(text, pos, 2, mi) || !Expect(text, pos, ':') || !Number(text, pos, 2, s))
    return std::nullopt;
  if (Expect(text, pos, '.')) {
    const std::size_t start = pos;
    if (!Number(text, pos, 7, frac)) return std::nullopt;
    // Scales a short fraction to seven digits, so ".5" is 5,000,000 ticks and not 5.
    for (std::size_t n = pos - start; n < 7; ++n) frac *= 10;
  }
  // Hours stop at 23 even without a day part: a full day is "1.00:00:00", and "24:00:00" is
  // refused.
  if (pos != text.size() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const std::int64_t t = days * kTicksPerDay + h * kTicksPerHour + mi * kTicksPerMinute + s * kTicksPerSecond + frac;
  return TimeSpan(negative ? -t : t);
}
