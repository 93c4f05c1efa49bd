/*
 * Turns a float or double into text with a fixed number of significant digits. printf rounds to
 * scientific form, then the digits are laid out again as a plain decimal or with an exponent.
 */
#include "platform/core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

std::string General(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Also catches negative zero, which loses its sign.
  if (value == 0) return "0";
  char buf[64];
  // Rounding comes first, so the exponent tested below already includes a carry: 999999999999999.9
  // at 15 digits becomes 1E+15.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  // buf: [-]d.ddddde[+-]xx
  std::string s(buf);
  std::size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  bool negative = s[0] == '-';
  std::string mantissa;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (s[i] != '.') mantissa += s[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out = negative ? "-" : "";
  if (exponent > -5 && exponent < digits) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    } else {
      std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      // 1500 has mantissa 15 and exponent 3, so two zeros fill up its four integer digits.
      if (mantissa.size() <= intDigits) {
        out += mantissa;
        out.append(intDigits - mantissa.size(), '0');
      } else {
        out += mantissa.substr(0, intDigits);
        out += '.';
        out += mantissa.substr(intDigits);
      }
    }
    return out;
  }
  out += mantissa.substr(0, 1);
  if (mantissa.size() > 1) out += "." + mantissa.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + exp;
}

}  // namespace

std::string FloatText(float value) { return General(value, 7); }
std::string DoubleText(double value) { return General(value, 15); }

}  // namespace engine
