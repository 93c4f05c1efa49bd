#pragma once
// The toolkit inside the engine: the stage advances on the game clock of the frame loop, and each
// UI display object below a panel's scene object is itself a scene object, named after its
// package item (else the object's name), found by the engine's name and path lookups.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace fgui {

class DisplayObject;
class GObject;
class GComponent;

// On the scene object of a UI display object: the way back from the object to the UI.
class DisplayObjectInfo : public engine::Component {
 public:
  std::weak_ptr<DisplayObject> displayObject;
  // The live UI object a scene object stands for; null otherwise.
  static std::shared_ptr<GObject> ToGObject(const engine::Node* node);
};

// On the keep-alive scene object "Stage": steps the stage each frame (tween stage, game time)
// and hosts the UI root under its child "GRoot".
class StageRunner : public engine::Component {
 public:
  // Makes the runner for the current engine when it has none; no-op without an engine.
  static void Ensure();
  static StageRunner* Current();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::SubscriptionId tick_ = 0;
  const void* inputFor_ = nullptr;  // the input system the hooks went to (identity only)
  friend void InstallInputHooks();
};

// Clicks the UI object whose scene object is at this name or path (a button as a button).
// False when there is none.
bool ClickByPath(const std::string& nameOrPath);

// The UI object a touch at this screen point (origin bottom left) would land on, as the path of its
// scene object, or of display names from its topmost parent when it has none; empty when no UI
// object would take the touch.
std::string HitPathAt(float screenX, float screenY);

// Hands the UI toolkit the current input system's events first (it reports the ones it took)
// and its clicks by path. The runner does it for the current input system; tests may call it.
void InstallInputHooks();

namespace detail {
// Keeps the scene objects in step with the UI tree; all no-ops when the parent has none.
void AttachNode(GObject& child, GComponent& parent);
void DetachNode(GObject& child);
void OrderNodes(GComponent& parent);
void DestroyNode(GObject& obj);
// Gives obj (and everything below it) scene objects under parentNode.
void CreateNodeTree(GObject& obj, engine::Node* parentNode);
// Takes in scales that other code wrote on the UI's scene objects, once per engine frame (the
// first hit test of a frame runs it): a scale set on a scene object reaches hit tests from the
// next frame on.
void SyncNodeScales();
}  // namespace detail

}  // namespace fgui
