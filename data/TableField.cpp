#include "data/TableField.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/TableCellContext.h"
#include "platform/core/Log.h"

namespace table_cell {
namespace {

// The white space that number parsing skips around a value (as the invariant culture does).
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimNumberSpace(std::string_view s) {
  while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
  return s;
}

void Fail(std::string_view cell, std::string_view type, std::string_view kind, const std::string& message) {
  std::string line = "[Excel] strValue=";
  line.append(cell).append(",T=").append(type).append(", Err=").append(kind).append(": ").append(message);
  line.append(CellContext::Current().Trace());
  engine::Log::Error(line);
}

void FailFormat(std::string_view cell, std::string_view type) {
  Fail(cell, type, "FormatException", "The input string '" + std::string(cell) + "' was not in a correct format.");
}

void FailOverflow(std::string_view cell, std::string_view type) {
  Fail(cell, type, "OverflowException", "Value was either too large or too small for an " + std::string(type) + ".");
}

// Digits with at most a leading minus, too few to overflow I: the common cell. False leaves the cell
// to the general path below, which gives the same value for every cell taken here.
template <class I> bool SetPlainInteger(I& dst, std::string_view cell) {
  const char* p = cell.data();
  const char* const end = p + cell.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  if (p == end || end - p > std::numeric_limits<I>::digits10) return false;
  I value = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
    if (digit > 9) return false;
    value = static_cast<I>(value * 10 + static_cast<I>(digit));
  }
  dst = negative ? static_cast<I>(-value) : value;
  return true;
}

// Up to 15 digits with at most one point ("12", "0.05", ".5", "5."): the digits are an integer below
// 2^53 and the power of ten is exact too, so their quotient, rounded once, is the double from_chars
// gives. False leaves the text to from_chars.
bool PlainDecimal(std::string_view s, double& d) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t digits = 0;
  std::size_t count = 0, fraction = 0;
  bool point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      fraction += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Where the division is worked out wider and rounded again (x87), it may miss by one unit.
  if (count == 0 || FLT_EVAL_METHOD != 0) return false;
  d = static_cast<double>(digits) / kPowersOfTen[fraction];
  return true;
}

template <class I> void SetInteger(I& dst, std::string_view cell, std::string_view type) {
  if (SetPlainInteger(dst, cell)) return;
  dst = 0;
  std::string_view t = cell.substr(0, cell.find('.'));
  if (t.empty()) return;  // "" or ".5": zero without a message
  std::string_view s = TrimNumberSpace(t);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() < '0' || s.front() > '9') return FailFormat(cell, type);
  // Magnitude as unsigned, so the most negative value parses too.
  using U = std::make_unsigned_t<I>;
  U magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (end != s.data() + s.size()) {
    if (ec == std::errc::result_out_of_range) {
      // Overflow only when the rest is digits too; otherwise the text is malformed.
      for (const char* p = end; p != s.data() + s.size(); ++p)
        if (*p < '0' || *p > '9') return FailFormat(cell, type);
      return FailOverflow(cell, type);
    }
    return FailFormat(cell, type);
  }
  if (ec == std::errc::result_out_of_range) return FailOverflow(cell, type);
  const U limit = negative ? U(std::numeric_limits<I>::max()) + 1 : U(std::numeric_limits<I>::max());
  if (magnitude > limit) return FailOverflow(cell, type);
  dst = negative ? static_cast<I>(U(0) - magnitude) : static_cast<I>(magnitude);
}

}  // namespace

std::string_view TrimSpace(std::string_view s) { return TrimNumberSpace(s); }

void Set(std::string& dst, std::string_view cell) { dst.assign(cell); }
void Set(TableText& dst, std::string_view cell) { dst.emplace(cell); }
void Set(int& dst, std::string_view cell) { SetInteger(dst, cell, "Int32"); }
void Set(std::int64_t& dst, std::string_view cell) { SetInteger(dst, cell, "Int64"); }

void Set(float& dst, std::string_view cell) {
  dst = 0.0f;
  std::string_view s = TrimNumberSpace(cell);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars would take a second sign; refuse it here.
  if (s.empty() || s.front() == '+' || s.front() == '-') return FailFormat(cell, "Single");
  double d = 0.0;
  if (!PlainDecimal(s, d)) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    if (end != s.data() + s.size() || ec == std::errc::invalid_argument) return FailFormat(cell, "Single");
    if (ec == std::errc::result_out_of_range) {
      // Beyond the double range: too large becomes infinity, too small becomes zero.
      std::size_t e = s.find_first_of("eE");
      bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
      d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
  }
  float f;
  if (std::isnan(d)) f = std::numeric_limits<float>::quiet_NaN();
  else if (d > static_cast<double>(std::numeric_limits<float>::max())) f = std::numeric_limits<float>::infinity();
  else f = static_cast<float>(d);
  dst = negative ? -f : f;
}

void Set(Money& dst, std::string_view cell) {
  std::string_view s = TrimNumberSpace(cell);
  // A sign and up to 18 digits fit an int64: no text copy, no base conversion, and no GMP limb at all
  // for zero. Anything else takes Money's own parse.
  {
    std::size_t i = !s.empty() && (s.front() == '-' || s.front() == '+') ? 1 : 0;
    std::int64_t value = 0;
    bool plain = i < s.size() && s.size() - i <= 18;
    for (; plain && i < s.size(); ++i) {
      const unsigned digit = static_cast<unsigned char>(s[i]) - unsigned('0');
      plain = digit <= 9;
      if (plain) value = value * 10 + static_cast<std::int64_t>(digit);
    }
    if (plain) {
      if (s.front() == '-') value = -value;
      if (value == 0) dst = Money();
      else if constexpr (sizeof(long) >= sizeof(std::int64_t)) dst = Money(static_cast<long>(value));
      else dst = Money(static_cast<long long>(value));
      return;
    }
  }
  dst = Money();
  if (auto m = Money::Parse(s)) {
    dst = std::move(*m);
    return;
  }
  FailFormat(cell, "BigInteger");
}

std::optional<int> ParseEnumNumber(std::string_view t) {
  if (t.empty()) return std::nullopt;
  std::string_view s = t;
  if (s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

void ToJson(nlohmann::ordered_json& j, const std::string& v) { j = v; }
void ToJson(nlohmann::ordered_json& j, const TableText& v) {
  if (v) j = *v;
  else j = nullptr;
}
void ToJson(nlohmann::ordered_json& j, int v) { j = v; }
void ToJson(nlohmann::ordered_json& j, std::int64_t v) { j = v; }
void ToJson(nlohmann::ordered_json& j, float v) { j = static_cast<double>(v); }
void ToJson(nlohmann::ordered_json& j, const Money& v) { j = v.ToString(); }
void ToJsonInt(nlohmann::ordered_json& j, int v) { j = v; }

}  // namespace table_cell

namespace table_cell {

std::string CellContext::Trace() const {
  if (sheet.empty()) return {};
  std::string t = " at ";
  t.append(sheet).append(" line ").append(std::to_string(line));
  if (!column.empty()) t.append(", column ").append(column);
  return t;
}

CellContext& CellContext::Current() {
  thread_local CellContext current;
  return current;
}

}  // namespace table_cell
