#pragma once
// A canvas image element: its rectangle's size in the canvas's units and its colour (alpha blends
// it). State only; a back end draws it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class CanvasImage : public Component {
 public:
  Vector2 size{100, 100};
  Color color = Color::White();

  // The rectangle's width in world units, through the object's scale.
  float WorldWidth() const;
};

}  // namespace engine
