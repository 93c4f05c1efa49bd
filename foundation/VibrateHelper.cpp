/*
 * Sends vibration requests through a replaceable function, either directly or from an engine task
 * that waits first.
 */
#include "foundation/VibrateHelper.h"

#include "platform/core/Engine.h"
#include "platform/core/Task.h"

bool VibrateHelper::bEnableVibrate = true;
std::int64_t VibrateHelper::VibrationCount = 0;
std::function<void()> VibrateHelper::Vibrate = [] { ++VibrateHelper::VibrationCount; };

void VibrateHelper::DoOnce() {
  if (bEnableVibrate && Vibrate) Vibrate();
}

namespace {
engine::Task DelayedVibration(int ms) {
  if (!VibrateHelper::bEnableVibrate) co_return;
  // Delay takes seconds, so 3000 ms becomes 3.0.
  co_await engine::Delay{static_cast<float>(ms) / 1000.0f};
  if (VibrateHelper::Vibrate) VibrateHelper::Vibrate();
}
}  // namespace

void VibrateHelper::DelayDoOnce(int ms) {
  // Without a running engine the request is dropped.
  if (engine::Engine* engine = engine::Engine::Current()) engine->StartTask(DelayedVibration(ms));
}
