#include "platform/canvas/Button.h"

#include "platform/core/Node.h"

namespace engine::canvas {

void ButtonClickedEvent::Invoke() {
  // A copy: a listener that rebinds the button must not pull the list from under the loop.
  const auto listeners = listeners_;
  for (const auto& l : listeners)
    if (l) l();
}

bool Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace engine::canvas
