#include "data/Money.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

Money::Money(long long v) {
  // long is 64-bit on our targets; keep the general path for safety.
  if (v >= std::numeric_limits<long>::min() && v <= std::numeric_limits<long>::max()) {
    v_ = static_cast<long>(v);
  } else {
    v_ = std::to_string(v);
  }
}

std::optional<Money> Money::Parse(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  if (text[0] == '-' || text[0] == '+') i = 1;
  if (i == text.size()) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  }
  Money m;
  if (text.size() - i <= 18) {
    // Fits a long: no text copy and no base conversion.
    long value = 0;
    for (std::size_t k = i; k < text.size(); ++k) value = value * 10 + (text[k] - '0');
    m.v_ = text[0] == '-' ? -value : value;
    return m;
  }
  std::string digits(text.substr(i));
  m.v_.set_str(digits, 10);
  if (text[0] == '-') m.v_ = -m.v_;
  return m;
}

Money Money::FromString(std::string_view text) {
  auto m = Parse(text);
  if (!m) throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
  return *m;
}

Money Money::FromDouble(double d) {
  if (std::isnan(d)) return Money();
  if (std::isinf(d)) d = d > 0 ? DBL_MAX : -DBL_MAX;
  Money m;
  m.v_ = std::trunc(d);  // mpz from double truncates; trunc keeps it explicit
  return m;
}

double Money::ToDouble() const {
  // mpz_get_d truncates and is system dependent past the double range: handle that range here.
  if (mpz_sizeinbase(v_.get_mpz_t(), 2) > 1024) {
    return sgn(v_) < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  // Round to nearest through the decimal text for values beyond 2^53 where truncation differs.
  if (mpz_sizeinbase(v_.get_mpz_t(), 2) > 53) {
    return std::strtod(v_.get_str(10).c_str(), nullptr);
  }
  return v_.get_d();
}

float Money::ToFloat() const {
  double d = ToDouble();
  if (std::isinf(d)) return static_cast<float>(d);
  if (d > static_cast<double>(FLT_MAX) || d < -static_cast<double>(FLT_MAX)) {
    // Past the float range: +/-infinity, as a narrowing of an out-of-range value is undefined in C++.
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return std::strtof(v_.get_str(10).c_str(), nullptr);
}

bool Money::FitsInt64() const { return v_.fits_slong_p() != 0; }

std::int64_t Money::ToInt64() const {
  if (v_.fits_slong_p()) return v_.get_si();
  return sgn(v_) < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::size_t Money::DigitCount() const {
  if (sgn(v_) == 0) return 1;
  // mpz_sizeinbase may overshoot by one for base 10.
  std::size_t n = mpz_sizeinbase(v_.get_mpz_t(), 10);
  mpz_class a = abs(v_);
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, n - 1);
  return a < p ? n - 1 : n;
}

Money& Money::operator/=(const Money& o) {
  if (sgn(o.v_) == 0) throw std::domain_error("money divided by zero");
  mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

Money& Money::operator%=(const Money& o) {
  if (sgn(o.v_) == 0) throw std::domain_error("money divided by zero");
  mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

Money Money::Pow(const Money& base, unsigned long exp) {
  Money r;
  mpz_pow_ui(r.v_.get_mpz_t(), base.v_.get_mpz_t(), exp);
  return r;
}
