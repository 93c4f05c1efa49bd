#pragma once
// Plays a scripted-input file into an input system, on the engine's unscaled clock.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/InputScript.h"

namespace engine {

class Engine;
class InputSystem;

class InputScriptPlayer {
public:
  InputScriptPlayer(Engine& engine, InputSystem& input, InputScript script);
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  // True when every command has run and every gesture has ended.
  bool Finished() const { return next_ >= script_.commands.size() && active_.empty(); }

private:
  struct Gesture {
    const InputCommand* command;
    int finger;  // -1 for keys
    int finger2;  // the second finger of a pinch, else -1
    double start;
    Vector2 at;
  };
  void Tick();
  void Fire(const InputCommand& c, double now);
  int FreeFinger(int besides = -1) const;

  Engine& engine_;
  InputSystem& input_;
  InputScript script_;
  std::size_t next_ = 0;
  std::vector<Gesture> active_;
  SubscriptionId hook_ = 0;
};

}  // namespace engine
