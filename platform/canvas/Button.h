#pragma once
// A canvas button: its listeners run when it is clicked while usable (interactable, and its
// component and object active).
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace engine::canvas {

class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  // Runs every listener added before the call; a listener may add or remove listeners.
  void Invoke();

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  ButtonClickedEvent& onClick() { return onClick_; }
  // A click from the input or a script; false (and nothing runs) when the button is not usable.
  bool Click();

 private:
  bool interactable_ = true;
  ButtonClickedEvent onClick_;
};

}  // namespace engine::canvas
