#pragma once
// Writes the touches and keys an input system applies to a file in the scripted-input format
// ("touch", "key-down", "key-up" lines on the unscaled clock), so a run played by hand in the
// window replays headless with --input.
#include <fstream>
#include <string>

#include "platform/core/Event.h"

namespace engine {

class Engine;
class InputSystem;
struct InputEvent;

class InputRecorder {
public:
  InputRecorder(Engine& engine, InputSystem& input);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Opens (truncates) the file; false when it cannot be written.
  bool Open(const std::string& path);
  // One scripted-input line for an event; empty for events a script cannot give (mouse, wheel).
  static std::string Line(double time, const InputEvent& e);

private:
  Engine& engine_;
  InputSystem& input_;
  std::ofstream out_;
  SubscriptionId hook_ = 0;
};

}  // namespace engine
