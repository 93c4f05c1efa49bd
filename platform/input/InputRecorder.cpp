/*
 * Each event the input system reports as applied becomes one line of text, stamped with the
 * engine's unscaled time. Open writes the heading and subscribes; from then on the callback
 * formats through Line and skips events that give an empty string.
 */
#include "platform/input/InputRecorder.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace engine {

InputRecorder::InputRecorder(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {}

InputRecorder::~InputRecorder() {
  // The callback holds this, so it must not outlive the recorder. hook_ is still 0 when Open never
  // succeeded.
  if (hook_) input_.Applied.Unsubscribe(hook_);
}

bool InputRecorder::Open(const std::string& path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  out_ << "# input recorded by morvenfold --record; replay it with --input\n";
  out_.flush();
  hook_ = input_.Applied.Subscribe([this](const InputEvent& e) {
    std::string line = Line(engine_.UnscaledTime(), e);
    if (line.empty()) return;
    // Flushed per line: a run ended by a signal keeps what it recorded.
    out_ << line << '\n';
    out_.flush();
  });
  return true;
}

std::string InputRecorder::Line(double time, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Touch: {
      // A cancelled touch is written as "up" and a stationary one as "move", since the script has
      // just three phases.
      const char* phase = e.touch.phase == TouchPhase::Began                                        ? "down"
                          : e.touch.phase == TouchPhase::Ended || e.touch.phase == TouchPhase::Canceled ? "up"
                                                                                                      : "move";
      // The script parser refuses fingers outside 0 to 9, and one such line would spoil the whole
      // replay.
      if (e.touch.fingerId < 0 || e.touch.fingerId > 9) return {};
      return fmt::format("{:.6f} touch {} {} {:.2f} {:.2f}", time, e.touch.fingerId, phase, e.touch.position.x,
                         e.touch.position.y);
    }
    case InputEvent::Kind::Key:
      // Key names with blanks ("Left Shift") cannot be written as one word.
      if (e.key.empty() || e.key.find_first_of(" \t") != std::string::npos) return {};
      return fmt::format("{:.6f} {} {}", time, e.down ? "key-down" : "key-up", e.key);
    default:
      return {};
  }
}

}  // namespace engine
