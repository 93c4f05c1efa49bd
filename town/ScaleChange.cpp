#include "town/ScaleChange.h"

#include "data/Calculator.h"
#include "platform/core/Engine.h"

void ScaleChange::Update() {
  if (!run) return;
  life += engine::Time::DeltaTime();
  // Equal input bounds step from OutFrom to OutEnd (the curve never divides by zero).
  const float s = Calculator::MapRangeClamp(life, InFrom, InEnd, OutFrom, OutEnd);
  GetNode()->SetLocalScale({s, s, s});
}
