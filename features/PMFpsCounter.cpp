/*
 * Counts frames and unscaled seconds until at least one second has passed, then stores the average
 * and restarts both.
 */
#include "features/PMFpsCounter.h"

#include <cstdio>

#include "platform/core/Engine.h"

void PMFpsCounter::Update() {
  ++frames_;
  elapsed_ += engine::Time::UnscaledDeltaTime();
  if (elapsed_ < 1.0f) return;
  char text[48];
  std::snprintf(text, sizeof text, "FPS: %.2f", static_cast<double>(frames_) / static_cast<double>(elapsed_));
  fps = text;
  frames_ = 0;
  elapsed_ = 0;
}
