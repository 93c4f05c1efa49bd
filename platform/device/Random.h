#pragma once
// The game's random source. Float ranges include both bounds; int ranges exclude the upper bound.
// One global source serves the game; it is seeded from the settings for deterministic runs.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
  explicit Random(std::uint32_t seed = 5489u);

  void Seed(std::uint32_t seed);
  std::uint32_t CurrentSeed() const { return seed_; }

  // A value in [min, max], both ends reachable; with min > max the range is [max, min].
  float Range(float min, float max);
  // A value in [min, max); min when max <= min.
  int Range(int min, int max);
  // A value in [0, 1], both ends reachable.
  float Value();

  // The source the game draws from.
  static Random& Global();

private:
  std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

  std::uint32_t seed_;
  std::mt19937 engine_;  // its output sequence is fixed by the language standard
};

}  // namespace engine
