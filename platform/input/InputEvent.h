#pragma once
// Raw input as the platform delivers it; queued and dispatched once a frame.
#include <string>

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom left
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

struct InputEvent {
  enum class Kind { Touch, MouseButton, MouseMove, MouseWheel, Key };
  Kind kind = Kind::Touch;
  Touch touch;         // Touch
  int button = 0;      // MouseButton: 0 left, 1 right, 2 middle
  bool down = false;   // MouseButton, Key
  Vector2 position;    // MouseButton, MouseMove
  Vector2 wheel;       // MouseWheel
  std::string key;     // Key

  static InputEvent MakeTouch(int finger, TouchPhase phase, Vector2 position, Vector2 delta = {}) {
    InputEvent e;
    e.kind = Kind::Touch;
    e.touch.fingerId = finger;
    e.touch.phase = phase;
    e.touch.position = position;
    e.touch.deltaPosition = delta;
    return e;
  }
  static InputEvent MakeMouseButton(int button, bool down, Vector2 position) {
    InputEvent e;
    e.kind = Kind::MouseButton;
    e.button = button;
    e.down = down;
    e.position = position;
    return e;
  }
  static InputEvent MakeMouseMove(Vector2 position) {
    InputEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    return e;
  }
  static InputEvent MakeWheel(Vector2 delta) {
    InputEvent e;
    e.kind = Kind::MouseWheel;
    e.wheel = delta;
    return e;
  }
  static InputEvent MakeKey(std::string key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = std::move(key);
    e.down = down;
    return e;
  }
};

}  // namespace engine
