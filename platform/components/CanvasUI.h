#pragma once
// The small canvas UI of editor-made objects: a text and a button. They hold state only; a back end
// draws them, and a click is raised by input routing or by a test.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

class CanvasText : public Component {
 public:
  std::string text;
};

class CanvasButton : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
  // Raises onClick when the button is interactable and active.
  void Click() {
    if (interactable && IsActiveAndEnabled()) onClick.Raise();
  }
};

}  // namespace engine
