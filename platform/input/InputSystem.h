#pragma once
// The input queue of one engine. Queued events are applied in the frame's input stage: the UI
// toolkit sees each event first and may consume it; the rest reach scene colliders through a ray
// from the cameras. Game code polls the frame's state through Input.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/components/Geometry.h"
#include "platform/app/CurrentInstance.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/InputEvent.h"

namespace engine {

class Engine;
class Camera;
class Collider;

// What the UI toolkit plugs in.
struct UiInputHooks {
  // Sees each event first; true when the UI consumed it.
  std::function<bool(const InputEvent&)> handle;
  // Clicks the UI object at a path of object names below the UI root; false when not found.
  std::function<bool(const std::string& path)> click;
  // The UI object a touch at this screen point would land on, as a path of object names; empty
  // when the touch would reach the scene.
  std::function<std::string(Vector2 screenPoint)> hitPath = nullptr;
};

class InputSystem {
public:
  explicit InputSystem(Engine& engine);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The most recently created live input system; null when none.
  static InputSystem* Current();

  void Enqueue(const InputEvent& event);
  std::size_t QueuedCount() const { return queue_.size(); }

  void SetUiHooks(UiInputHooks hooks) { ui_ = std::move(hooks); }
  // False (and an error line starting with context) when no UI is plugged in or the path is not found.
  bool ClickUi(const std::string& path, const std::string& context = "Input");
  // The UI object a touch at this screen point would land on (see UiInputHooks::hitPath); empty
  // when none would, or when no UI is plugged in.
  std::string UiHitPath(Vector2 screenPoint) const { return ui_.hitPath ? ui_.hitPath(screenPoint) : std::string(); }

  // Raised at the start of each input stage, before the queue is applied (scripted input feeds here).
  Event<> BeforeDispatch;
  // Each queued event as the dispatch applies it (a recorder writes them down).
  Event<const InputEvent&> Applied;

  // Applies the queue; the engine's input stage calls it.
  void Dispatch();

  // --- state of the current frame
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 MousePosition() const { return mousePosition_; }
  Vector2 MouseScrollDelta() const { return scroll_; }
  bool GetKey(const std::string& key) const { return keysHeld_.count(key) != 0; }
  bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }
  bool GetKeyUp(const std::string& key) const { return keysUp_.count(key) != 0; }
  bool AnyKey() const { return !keysHeld_.empty(); }
  bool AnyKeyDown() const { return !keysDown_.empty(); }
  // Touches also drive the left mouse button and position (finger 0), as on a phone.
  bool SimulateMouseWithTouches() const { return simulateMouse_; }
  void SetSimulateMouseWithTouches(bool s) { simulateMouse_ = s; }

  // The nearest collider under a screen point, from the cameras in descending depth; false when none.
  static bool PickCollider(Vector2 screenPoint, RaycastHit& hit);
  // The camera that shows this layer: the main camera when it does, else the deepest camera that does.
  static Camera* CameraFor(int layer);

private:
  // Returns false when the event must wait for the next frame (its finger, button or key already changed).
  bool Apply(const InputEvent& e);
  void Route(const InputEvent& e, bool consumedByUi);
  void Press(int pointer, Vector2 at);
  void Drag(int pointer);
  void Release(int pointer, Vector2 at, bool consumedByUi);

  Engine& engine_;
  CurrentInstance<InputSystem> current_{this};
  SubscriptionId hook_ = 0;
  UiInputHooks ui_;
  std::vector<InputEvent> queue_;

  std::vector<Touch> touches_;
  std::set<int> touchedThisFrame_;
  bool mouseHeld_[3] = {false, false, false};
  bool mouseDown_[3] = {false, false, false};
  bool mouseUp_[3] = {false, false, false};
  Vector2 mousePosition_;
  Vector2 scroll_;
  std::set<std::string> keysHeld_, keysDown_, keysUp_;
  bool simulateMouse_ = true;

  // Collider where each press began: fingers by id, the mouse as -1.
  std::map<int, Ref<Collider>> pressed_;
};

// Static access to the current input system, as game code reads input.
class Input {
public:
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  static Vector2 MouseScrollDelta();
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  // Whether any key went down this frame: a cheap test before asking for several keys by name.
  static bool AnyKeyDown();
  static bool GetKeyUp(const std::string& key);
};

}  // namespace engine
