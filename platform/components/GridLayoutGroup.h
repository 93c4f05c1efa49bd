#pragma once
// A canvas grid: lays its active children out in rows of `constraintCount` cells, left to right and
// downwards from its origin, every frame after the updates.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GridLayoutGroup : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int constraintCount = 1;  // columns

  // Places the children now.
  void Layout();

 protected:
  void LateUpdate() override { Layout(); }
};

}  // namespace engine
