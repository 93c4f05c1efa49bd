#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0 and exactly 1 at 1).
namespace engine {

// OutExpo: fast at first, then slowing down to a stop (a spinning wheel).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutExpo };

float Evaluate(Ease ease, float t);

}  // namespace engine
