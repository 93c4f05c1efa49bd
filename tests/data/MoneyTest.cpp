/*
 * Checks Money, a whole amount with no fixed size, in its text form and in its conversions to
 * floating point and 64-bit integers, which must give a result for every input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/Money.h"

TEST(Money, ParseAndPrint) {
  struct Case { const char* in; std::optional<std::string> out; };
  const Case cases[] = {
      {"0", "0"}, {"-1500", "-1500"}, {" 42 ", "42"}, {"+7", "7"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"", std::nullopt}, {"-", std::nullopt}, {"1e5", std::nullopt}, {"12a", std::nullopt}, {"1.5", std::nullopt},
  };
  for (const auto& c : cases) {
    auto m = Money::Parse(c.in);
    // Asserting here keeps *c.out below from being read when no value is expected.
    ASSERT_EQ(m.has_value(), c.out.has_value()) << c.in;
    if (m) {
      EXPECT_EQ(m->ToString(), *c.out) << c.in;
    }
  }
}

TEST(Money, FloatConversionsAreTotal) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Money::FromDouble(std::nan("")), Money(0));
  EXPECT_EQ(Money::FromDouble(-2.9), Money(-2));
  EXPECT_EQ(Money::FromDouble(inf).ToDouble(), std::numeric_limits<double>::max());
  EXPECT_EQ(Money::FromDouble(-inf).Sign(), -1);
  // 10^400 exceeds the double range (about 1.8e308) and 10^39 the float range (about 3.4e38), so
  // both become infinity, while ToInt64 stops at its limits.
  Money huge = Money::Pow(Money(10), 400);
  EXPECT_TRUE(std::isinf(huge.ToDouble()));
  EXPECT_TRUE(std::isinf(Money::Pow(Money(10), 39).ToFloat()));
  EXPECT_EQ(huge.ToInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((-huge).ToInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(huge.DigitCount(), 401u);
  EXPECT_EQ(Money(999).DigitCount(), 3u);
}
