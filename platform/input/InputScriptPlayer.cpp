/*
 * Script commands are played as queued touches and keys, driven by the input system's
 * BeforeDispatch event. Each Tick first continues or ends the gestures in active_, then fires the
 * commands that have come due. Fire sends the opening event and, for gestures that need a later
 * one, records the command, its fingers and its start. Gestures point into script_.commands, so
 * that list must stay unchanged while the player lives.
 */
#include "platform/input/InputScriptPlayer.h"

#include <algorithm>

#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"

namespace engine {
namespace {
// Float clocks: a command at t runs in the frame whose time reaches t up to rounding.
constexpr double kSlack = 1e-5;
// A pinch's fingers start this far either side of its centre, in pixels.
constexpr float kPinchRadius = 120.f;

// The two fingers of a pinch at a share t of its run.
void PinchFingers(const InputCommand& c, double t, Vector2& left, Vector2& right) {
  // With factor 2 the radius goes from 120 through 180 at half time to 240, so the gap between the
  // fingers doubles. The clamp stops a late frame from overshooting.
  float r = kPinchRadius * (1.f + (c.factor - 1.f) * static_cast<float>(std::clamp(t, 0.0, 1.0)));
  left = Vector2{c.x - r, c.y};
  right = Vector2{c.x + r, c.y};
}
}  // namespace

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputSystem& input, InputScript script)
    : engine_(engine), input_(input), script_(std::move(script)) {
  hook_ = input_.BeforeDispatch.Subscribe([this] { Tick(); });
}

// The subscribed callback uses this, so it must go before the player does.
InputScriptPlayer::~InputScriptPlayer() { input_.BeforeDispatch.Unsubscribe(hook_); }

int InputScriptPlayer::FreeFinger(int besides) const {
  // Key gestures hold finger -1 and so block no number. The search ends because active_ is finite.
  for (int f = 0;; ++f)
    if (f != besides &&
        std::none_of(active_.begin(), active_.end(), [f](const Gesture& g) { return g.finger == f || g.finger2 == f; }))
      return f;
}

void InputScriptPlayer::Tick() {
  double now = engine_.UnscaledTime();
  // Gestures begun in earlier frames go on or end.
  std::vector<Gesture> still;
  // Runs before new commands fire, so a tap begun in this Tick gets its end in the next one and
  // not at once.
  for (Gesture& g : active_) {
    const InputCommand& c = *g.command;
    double elapsed = now - g.start;
    switch (c.kind) {
      case InputCommand::Kind::Key:
        input_.Enqueue(InputEvent::MakeKey(c.target, false));
        continue;
      case InputCommand::Kind::Swipe: {
        Vector2 to{c.x2, c.y2};
        // A swipe of 0 seconds ends here, which keeps the division below from meeting a zero
        // duration. The end is sent at the exact target, not at the last interpolated point.
        if (elapsed + kSlack >= c.duration) {
          input_.Enqueue(InputEvent::MakeTouch(g.finger, TouchPhase::Ended, to));
          continue;
        }
        float t = static_cast<float>(elapsed / c.duration);
        input_.Enqueue(InputEvent::MakeTouch(g.finger, TouchPhase::Moved, Vector2::Lerp(Vector2{c.x, c.y}, to, t)));
        break;
      }
      case InputCommand::Kind::Pinch: {
        Vector2 left, right;
        // A zero duration counts as a finished run, so the fingers go straight to their end
        // distance.
        PinchFingers(c, c.duration > 0 ? elapsed / c.duration : 1.0, left, right);
        bool done = elapsed + kSlack >= c.duration;
        TouchPhase phase = done ? TouchPhase::Ended : TouchPhase::Moved;
        input_.Enqueue(InputEvent::MakeTouch(g.finger, phase, left));
        input_.Enqueue(InputEvent::MakeTouch(g.finger2, phase, right));
        if (done) continue;
        break;
      }
      // Nothing is sent while the finger rests; only the release waits for the duration.
      case InputCommand::Kind::LongPress:
        if (elapsed + kSlack >= c.duration) {
          input_.Enqueue(InputEvent::MakeTouch(g.finger, TouchPhase::Ended, g.at));
          continue;
        }
        break;
      // g.at is the point stored at the start, so a tap on an object ends where it began even if
      // the object has moved.
      default:  // taps end in the frame after they began
        input_.Enqueue(InputEvent::MakeTouch(g.finger, TouchPhase::Ended, g.at));
        continue;
    }
    still.push_back(g);
  }
  active_ = std::move(still);

  // A slow frame may fire several commands at once, in time order. next_ only moves forward, so
  // none fires twice.
  while (next_ < script_.commands.size() && script_.commands[next_].time <= now + kSlack)
    Fire(script_.commands[next_++], now);
}

void InputScriptPlayer::Fire(const InputCommand& c, double now) {
  std::string where = "Input script " + c.Where();
  Vector2 at{c.x, c.y};
  switch (c.kind) {
    case InputCommand::Kind::ClickUi:
      input_.ClickUi(c.target, where);
      return;
    // The press goes in now and the release in the next Tick; -1 means that no finger is taken.
    case InputCommand::Kind::Key:
      input_.Enqueue(InputEvent::MakeKey(c.target, true));
      active_.push_back({&c, -1, -1, now, at});
      return;
    case InputCommand::Kind::KeyDown:
    case InputCommand::Kind::KeyUp:
      input_.Enqueue(InputEvent::MakeKey(c.target, c.kind == InputCommand::Kind::KeyDown));
      return;
    case InputCommand::Kind::Touch: {
      // Indexed by the parser's phase numbers, 0 to 2. The script gives its own finger and its own
      // "up" line, so no gesture is recorded.
      static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
      input_.Enqueue(InputEvent::MakeTouch(c.finger, kPhases[c.phase], at));
      return;
    }
    case InputCommand::Kind::Pinch: {
      // The first finger is not in active_ yet, so it is passed on to keep the second from getting
      // the same number.
      int first = FreeFinger(), second = FreeFinger(first);
      Vector2 left, right;
      PinchFingers(c, 0, left, right);
      input_.Enqueue(InputEvent::MakeTouch(first, TouchPhase::Began, left));
      input_.Enqueue(InputEvent::MakeTouch(second, TouchPhase::Began, right));
      active_.push_back({&c, first, second, now, at});
      return;
    }
    case InputCommand::Kind::TapObject: {
      // The object is looked up when the tap is due, not at parse time, so it may be created
      // during the run. A failure drops this tap alone.
      Node* node = engine_.Find(c.target);
      Collider* collider = node ? node->GetComponent<Collider>() : nullptr;
      if (!node || !collider || !collider->IsActiveAndEnabled()) {
        Log::Error(where + ": " + (node ? "no enabled collider on '" : "no active object '") + c.target + "'");
        return;
      }
      Camera* camera = InputSystem::CameraFor(node->Layer());
      if (!camera) {
        Log::Error(where + ": no camera shows '" + c.target + "'");
        return;
      }
      Vector3 p = camera->WorldToScreenPoint(collider->WorldCenter());
      // A z of 0 or less is not in front of the camera, where x and y would mean nothing useful.
      if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > Screen::Width() || p.y > Screen::Height()) {
        Log::Error(where + ": '" + c.target + "' is off the screen");
        return;
      }
      at = Vector2{p.x, p.y};
      // The tap still goes in; say what in front of the object takes it.
      if (std::string ui = input_.UiHitPath(at); !ui.empty())
        Log::Warning(where + ": the tap on '" + c.target + "' at (" + std::to_string(static_cast<int>(p.x)) + ", " +
                     std::to_string(static_cast<int>(p.y)) + ") lands on the UI object '" + ui + "'");
      break;
    }
    default:
      break;
  }
  // Taps, swipes and long presses all start here. The start is this frame's time rather than the
  // command's, so a duration counts from when the finger really went down.
  int finger = FreeFinger();
  input_.Enqueue(InputEvent::MakeTouch(finger, TouchPhase::Began, at));
  active_.push_back({&c, finger, -1, now, at});
}

}  // namespace engine
