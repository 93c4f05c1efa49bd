#pragma once
// Lays its children out on a grid once, to look at many buildings side by side.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ShowBuilding : public engine::Component {
public:
  engine::Vector2 gridSpan{30, 30};
  float XCount = 10;

  void Run();

protected:
  void Start() override { Run(); }
};
