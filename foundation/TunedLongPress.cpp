/*
 * Creates a long-press gesture and overwrites its timing with the values of the parameter loader
 * when these can be read.
 */
#include "foundation/TunedLongPress.h"

#include <string>

#include "foundation/GameObjectRunningParametersLoader.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/ui/Gestures.h"

std::shared_ptr<fgui::LongPressGesture> TunedLongPress::Create(const std::shared_ptr<fgui::GObject>& host) {
  if (!host) return nullptr;
  auto gesture = fgui::LongPressGesture::Create(host);
  try {
    // Both values are read before either is assigned, so if one read throws, the gesture keeps the
    // toolkit's hold time and interval as a pair instead of mixing a tuned value with a default
    // one.
    const float trigger = GameObjectRunningParametersLoader::PressTrigger();
    const float interval = GameObjectRunningParametersLoader::PressInternal();
    gesture->trigger = trigger;
    gesture->interval = interval;
  } catch (const engine::NullReferenceError&) {
    // Every list item asks again; one line is enough to say the timing is not the tuned one.
    bool& reported = GameObjectRunningParametersLoader::Instance()->longPressFallbackReported;
    if (!reported)
      engine::Log::Warning("long press: no tuning asset, hold " + std::to_string(gesture->trigger) + " s, repeat " +
                           std::to_string(gesture->interval) + " s");
    reported = true;
  }
  return gesture;
}
