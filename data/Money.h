#pragma once
// The game's money: an arbitrary-precision signed integer.
// Conversions from floating point are total: truncation toward zero for finite values,
// +/-infinity to +/-the largest finite double, NaN to zero; see FromDouble.
#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Money {
public:
  Money() = default;
  Money(int v) : v_(static_cast<long>(v)) {}
  Money(long v) : v_(v) {}
  Money(long long v);
  Money(unsigned v) : v_(static_cast<unsigned long>(v)) {}
  Money(unsigned long v) : v_(v) {}
  explicit Money(const mpz_class& v) : v_(v) {}

  // Decimal text: optional sign, digits; surrounding ASCII spaces allowed. nullopt on anything else.
  static std::optional<Money> Parse(std::string_view text);
  // As Parse, but throws std::invalid_argument naming the text.
  static Money FromString(std::string_view text);

  static Money FromDouble(double d);
  static Money FromFloat(float f) { return FromDouble(static_cast<double>(f)); }

  std::string ToString() const { return v_.get_str(10); }
  // Nearest double; +/-infinity beyond the double range.
  double ToDouble() const;
  // Nearest float; +/-infinity beyond the float range.
  float ToFloat() const;
  // Saturates at the int64 limits.
  std::int64_t ToInt64() const;
  bool FitsInt64() const;

  int Sign() const { return sgn(v_); }
  bool IsZero() const { return sgn(v_) == 0; }
  // Number of decimal digits of the absolute value (1 for zero).
  std::size_t DigitCount() const;
  const mpz_class& Raw() const { return v_; }

  Money operator-() const { return Money(mpz_class(-v_)); }
  Money& operator+=(const Money& o) { v_ += o.v_; return *this; }
  Money& operator-=(const Money& o) { v_ -= o.v_; return *this; }
  Money& operator*=(const Money& o) { v_ *= o.v_; return *this; }
  // Integer division truncating toward zero; throws std::domain_error on zero.
  Money& operator/=(const Money& o);
  Money& operator%=(const Money& o);

  friend Money operator+(Money a, const Money& b) { return a += b; }
  friend Money operator-(Money a, const Money& b) { return a -= b; }
  friend Money operator*(Money a, const Money& b) { return a *= b; }
  friend Money operator/(Money a, const Money& b) { return a /= b; }
  friend Money operator%(Money a, const Money& b) { return a %= b; }

  friend bool operator==(const Money& a, const Money& b) { return cmp(a.v_, b.v_) == 0; }
  friend std::strong_ordering operator<=>(const Money& a, const Money& b) {
    int c = cmp(a.v_, b.v_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

  static Money Pow(const Money& base, unsigned long exp);
  static Money Abs(const Money& m) { return Money(mpz_class(abs(m.v_))); }
  static Money Min(const Money& a, const Money& b) { return a < b ? a : b; }
  static Money Max(const Money& a, const Money& b) { return a < b ? b : a; }

private:
  mpz_class v_;
};
