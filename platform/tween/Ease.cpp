/*
 * Maps linear progress to curved progress, pinning both ends before any formula runs.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutExpo:
      // At t near 1 this still falls short by about 0.001; the check above makes the end exact.
      return 1 - std::exp2(-10 * t);
  }
  return t;
}

}  // namespace engine
