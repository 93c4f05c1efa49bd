#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0 and exactly 1 at 1).
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

float Evaluate(Ease ease, float t);

}  // namespace engine
