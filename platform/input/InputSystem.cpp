/*
 * Queued input events become the polled state of one frame and the callbacks of scene colliders.
 * Dispatch, run by the engine's input stage, passes each event through Apply, the Applied event,
 * the UI hook and then Route, which ends in Press, Drag or Release. When Apply refuses an event,
 * that one and all behind it wait for the next frame, so quick changes are spread over frames and
 * stay visible to polling code. The pressed_ map ties a pointer's drags and release to the
 * collider its press began on. The static Input functions forward to the current system.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <limits>

#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/input/PointerHandler.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

// Shares the keys of pressed_ with finger ids, so no finger may use -1.
constexpr int kMousePointer = -1;
constexpr int kIgnoreRaycastLayer = 2;

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Calls fn on each enabled pointer handler of the collider's object.
template <typename Fn>
void Notify(Collider* collider, Fn fn) {
  if (!collider || !collider->GetNode()) return;
  // The handlers are collected before any runs, because a callback may add or remove components of
  // the same node while we would be walking its list.
  std::vector<Ref<Component>> targets;
  for (Component* c : collider->GetNode()->Components()) targets.emplace_back(c);
  for (auto& ref : targets) {
    Component* c = ref.Get();  // an earlier handler may have destroyed it
    if (!c || !c->IsActiveAndEnabled()) continue;
    // PointerHandler is not a Component, so this is a cross-cast from one base to the other.
    if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
  }
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.Hook(Stage::Input).Subscribe([this](float) { Dispatch(); });
}

InputSystem::~InputSystem() {
  // The subscribed lambda holds this, so it must go before the object does.
  engine_.Hook(Stage::Input).Unsubscribe(hook_);
}

InputSystem* InputSystem::Current() { return CurrentInstance<InputSystem>::Get(); }

void InputSystem::Enqueue(const InputEvent& event) { queue_.push_back(event); }

// Calls the hook at once instead of queueing an event, so no touch or button state is set here.
bool InputSystem::ClickUi(const std::string& path, const std::string& context) {
  if (!ui_.click) {
    Log::Error(context + ": no UI to click '" + path + "'");
    return false;
  }
  if (!ui_.click(path)) {
    Log::Error(context + ": UI object not found: '" + path + "'");
    return false;
  }
  return true;
}

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }

void InputSystem::Dispatch() {
  // Raised before the queue is taken, so events that listeners enqueue here still apply in this
  // frame.
  BeforeDispatch.Raise();

  // Last frame's ended touches go; the others stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return IsEnd(t.phase); });
  for (Touch& t : touches_) {
    // The drag pass at the end of the dispatch looks for this phase to find touches that had no
    // event.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  touchedThisFrame_.clear();
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  scroll_ = {};
  keysDown_.clear();
  keysUp_.clear();

  // Taken out of the member, since handlers below may call Enqueue and growing the vector would
  // invalidate the loop.
  std::vector<InputEvent> events = std::move(queue_);
  queue_.clear();
  std::vector<InputEvent> later;
  // With a finger's Began and Ended both queued, Began applies now; Ended is refused and applies
  // next frame, so game code sees both phases. Events of other fingers or keys behind it wait too,
  // which keeps the overall order.
  for (const InputEvent& e : events) {
    // Once one event of a finger, button or key waits, the rest of its events wait behind it.
    if (!later.empty() || !Apply(e)) {
      later.push_back(e);
      continue;
    }
    Applied.Raise(e);
    // The UI is asked after the state has changed: consuming an event affects only Route, and
    // polling still sees the touch or button.
    bool consumed = ui_.handle && ui_.handle(e);
    Route(e, consumed);
  }
  // Events queued by handlers during this dispatch come after the carried ones.
  later.insert(later.end(), queue_.begin(), queue_.end());
  queue_ = std::move(later);

  // Presses that go on without an event this frame still drag.
  for (const Touch& t : touches_)
    if (t.phase == TouchPhase::Stationary) Drag(t.fingerId);
  // The frame of the press itself gets no drag. While touches simulate the mouse, they drag under
  // their own finger ids above.
  if (mouseHeld_[0] && !mouseDown_[0] && !(simulateMouse_ && !touches_.empty())) Drag(kMousePointer);
}

bool InputSystem::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Touch: {
      const Touch& in = e.touch;
      if (touchedThisFrame_.count(in.fingerId)) return false;
      touchedThisFrame_.insert(in.fingerId);
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == in.fingerId; });
      // A Began for a finger already listed replaces the old touch, and an event of an unknown
      // finger starts one, both with zero delta.
      if (in.phase == TouchPhase::Began || it == touches_.end()) {
        if (it != touches_.end()) touches_.erase(it);
        Touch t = in;
        t.deltaPosition = {};
        touches_.push_back(t);
      } else {
        // Must be worked out before the old touch is overwritten: from x 100 to x 130 gives a
        // delta of 30.
        Vector2 delta = in.position - it->position;
        *it = in;
        it->deltaPosition = delta;
      }
      if (simulateMouse_ && in.fingerId == 0) {
        mousePosition_ = in.position;
        if (in.phase == TouchPhase::Began) {
          mouseHeld_[0] = true;
          mouseDown_[0] = true;
        } else if (IsEnd(in.phase)) {
          mouseHeld_[0] = false;
          mouseUp_[0] = true;
        }
      }
      return true;
    }
    case InputEvent::Kind::MouseButton: {
      // Returning true drops the unknown button from the queue; false would hold up everything
      // behind it in every later frame.
      if (e.button < 0 || e.button > 2) return true;
      if (mouseDown_[e.button] || mouseUp_[e.button]) return false;
      mousePosition_ = e.position;
      // A repeated down or up moves the pointer but raises no new edge.
      if (e.down == mouseHeld_[e.button]) return true;
      mouseHeld_[e.button] = e.down;
      (e.down ? mouseDown_ : mouseUp_)[e.button] = true;
      return true;
    }
    case InputEvent::Kind::MouseMove:
      mousePosition_ = e.position;
      return true;
    case InputEvent::Kind::MouseWheel:
      scroll_ += e.wheel;
      return true;
    case InputEvent::Kind::Key:
      if (keysDown_.count(e.key) || keysUp_.count(e.key)) return false;
      if (e.down) {
        // A repeated down of a held key inserts nothing, so it does not count as newly pressed.
        if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
      } else if (keysHeld_.erase(e.key)) {
        keysUp_.insert(e.key);
      }
      return true;
  }
  return true;
}

void InputSystem::Route(const InputEvent& e, bool consumedByUi) {
  if (e.kind == InputEvent::Kind::Touch) {
    const Touch& t = e.touch;
    if (t.phase == TouchPhase::Began) {
      if (!consumedByUi) Press(t.fingerId, t.position);
    } else if (IsEnd(t.phase)) {
      // Runs even when the UI consumed the event, so a collider that got OnMouseDown also gets its
      // OnMouseUp.
      Release(t.fingerId, t.position, consumedByUi);
    } else {
      Drag(t.fingerId);
    }
  } else if (e.kind == InputEvent::Kind::MouseButton && e.button == 0) {
    if (e.down) {
      if (!consumedByUi) Press(kMousePointer, e.position);
    } else {
      Release(kMousePointer, e.position, consumedByUi);
    }
  }
}

void InputSystem::Press(int pointer, Vector2 at) {
  RaycastHit hit;
  if (!PickCollider(at, hit)) {
    // A press on nothing forgets the pointer's earlier collider, or later drags would still reach
    // it.
    pressed_.erase(pointer);
    return;
  }
  pressed_[pointer] = Ref<Collider>(hit.collider);
  Notify(hit.collider, [](PointerHandler& h) { h.OnMouseDown(); });
}

void InputSystem::Drag(int pointer) {
  auto it = pressed_.find(pointer);
  if (it == pressed_.end()) return;
  if (Collider* c = it->second.Get()) Notify(c, [](PointerHandler& h) { h.OnMouseDrag(); });
}

void InputSystem::Release(int pointer, Vector2 at, bool consumedByUi) {
  auto it = pressed_.find(pointer);
  if (it == pressed_.end()) return;
  // Copied and erased before any callback, so the press is over whatever the handlers do.
  Ref<Collider> pressed = it->second;
  pressed_.erase(it);
  if (!pressed) return;
  Notify(pressed.Get(), [](PointerHandler& h) { h.OnMouseUp(); });
  // OnMouseUp may have destroyed the collider, so the reference is tested again.
  if (consumedByUi || !pressed) return;
  RaycastHit hit;
  if (PickCollider(at, hit) && hit.collider == pressed.Get())
    Notify(pressed.Get(), [](PointerHandler& h) { h.OnMouseUpAsButton(); });
}

bool InputSystem::PickCollider(Vector2 screenPoint, RaycastHit& hit) {
  // The first camera with a hit wins, even if a later camera has a nearer collider.
  for (Camera* camera : Camera::ByDepthDescending()) {
    Ray ray = camera->ScreenPointToRay(Vector3(screenPoint));
    auto visible = [camera](const Collider& c) {
      Node* n = c.GetNode();
      return n && c.IsActiveAndEnabled() && n->Layer() != kIgnoreRaycastLayer && camera->SeesLayer(n->Layer());
    };
    if (Physics::Raycast(ray, hit, camera->FarClipPlane(), visible)) return true;
  }
  return false;
}

Camera* InputSystem::CameraFor(int layer) {
  Camera* main = Camera::Main();
  if (main && main->SeesLayer(layer)) return main;
  for (Camera* c : Camera::ByDepthDescending())
    if (c->SeesLayer(layer)) return c;
  return nullptr;
}

namespace {
// Null when no system is live; the Input functions then answer zero, false or a default Touch.
const InputSystem* Sys() { return InputSystem::Current(); }
}  // namespace

int Input::TouchCount() { return Sys() ? Sys()->TouchCount() : 0; }
Touch Input::GetTouch(int index) { return Sys() ? Sys()->GetTouch(index) : Touch{}; }
bool Input::GetMouseButton(int b) { return Sys() && Sys()->GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Sys() && Sys()->GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Sys() && Sys()->GetMouseButtonUp(b); }
Vector2 Input::MousePosition() { return Sys() ? Sys()->MousePosition() : Vector2{}; }
Vector2 Input::MouseScrollDelta() { return Sys() ? Sys()->MouseScrollDelta() : Vector2{}; }
bool Input::GetKey(const std::string& k) { return Sys() && Sys()->GetKey(k); }
bool Input::GetKeyDown(const std::string& k) { return Sys() && Sys()->GetKeyDown(k); }
bool Input::AnyKeyDown() { return Sys() && Sys()->AnyKeyDown(); }
bool Input::GetKeyUp(const std::string& k) { return Sys() && Sys()->GetKeyUp(k); }

}  // namespace engine
