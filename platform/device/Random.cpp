#include "platform/device/Random.h"

#include <algorithm>

namespace engine {

Random::Random(std::uint32_t seed) : seed_(seed), engine_(seed) {}

void Random::Seed(std::uint32_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
  constexpr std::uint32_t kMax = (1u << 24) - 1u;
  return static_cast<float>(Next() >> 8) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
  float t = Value();
  float v = min + (max - min) * t;
  // Rounding must not step outside the range.
  float lo = std::min(min, max);
  float hi = std::max(min, max);
  return std::clamp(v, lo, hi);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  do {
    draw = Next();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

Random& Random::Global() {
  static Random global(static_cast<std::uint32_t>(std::random_device{}()));
  return global;
}

}  // namespace engine
