#pragma once
// Components that want presses on their object's collider derive from this as well as Component.
// A press is a touch or the left mouse button; every callback runs in the frame's input stage.
namespace engine {

class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  // The press began on this object's collider.
  virtual void OnMouseDown() {}
  // Each later frame of a press that began here.
  virtual void OnMouseDrag() {}
  // The press that began here ended, wherever it ended.
  virtual void OnMouseUp() {}
  // The press that began here ended over the same collider.
  virtual void OnMouseUpAsButton() {}
};

}  // namespace engine
