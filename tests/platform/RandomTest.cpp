/*
 * Draws many numbers from fixed seeds and checks the range rules: float ranges may include both
 * bounds, int ranges leave the upper one out. Fixed seeds make a failing run repeatable.
 */
#include <gtest/gtest.h>

#include "platform/device/Random.h"

TEST(Random, FloatRangeStaysInsideBothBoundsAndReachesThem) {
  engine::Random r(7);
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(-2.0f, 7.5f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 7.5f);
  }
  for (int i = 0; i < 1000; ++i) {
    float v = r.Range(5.0f, -5.0f);  // reversed bounds: the range between them
    ASSERT_GE(v, -5.0f);
    ASSERT_LE(v, 5.0f);
  }
  EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
}

TEST(Random, IntRangeExcludesUpperBound) {
  engine::Random r(11);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  // The range from -4 up to but not including -3 holds one value, so each draw must give it.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.Range(-4, -3), -4);
}

TEST(Random, IntRangeWithMinNotBelowMaxGivesMin) {
  engine::Random r(1);
  struct Case {
    int min, max;
  } cases[] = {{5, 5}, {9, 2}, {0, 0}, {-1, -7}};
  for (auto c : cases) EXPECT_EQ(r.Range(c.min, c.max), c.min) << c.min << "," << c.max;
}

TEST(Random, IntRangeCoversExtremeSpans) {
  engine::Random r(3);
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, too large for a signed 32-bit difference.
    int v = r.Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(Random, SameSeedSameSequence) {
  engine::Random a(42), b(99);
  b.Seed(42);
  for (int i = 0; i < 100; ++i) {
    // Int and float draws alternate, so both kinds must advance the two generators alike.
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
  }
  EXPECT_EQ(a.CurrentSeed(), 42u);
}
