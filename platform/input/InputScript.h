#pragma once
// A scripted-input file: one command per line, "<game time seconds> <command> <args>".
// The format is described in Assets/README.md.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct InputCommand {
  enum class Kind { Tap, TapObject, ClickUi, Swipe, LongPress, Key, KeyDown, KeyUp, Touch, Pinch };
  double time = 0;  // seconds since start-up
  Kind kind = Kind::Tap;
  float x = 0, y = 0;    // tap, swipe start, long-press point
  float x2 = 0, y2 = 0;  // swipe end
  double duration = 0;   // swipe, long press, pinch
  float factor = 1;      // pinch: the fingers' distance at the end over that at the start
  int finger = 0;        // touch
  int phase = 0;         // touch: 0 down, 1 move, 2 up
  std::string target;    // object name or path, UI path, key name
  std::string file;
  int line = 0;

  // "file:line" for messages.
  std::string Where() const { return file + ":" + std::to_string(line); }
};

struct InputScript {
  std::vector<InputCommand> commands;  // in time order; equal times keep file order
  std::string error;                   // "file:line: reason" of the first bad line; empty when good

  bool Ok() const { return error.empty(); }

  static InputScript Parse(const std::string& text, const std::string& fileName);
  static InputScript Load(const std::string& path);
};

}  // namespace engine
