#pragma once
// Scales its object over time along a clamped linear curve set in the scene; stopping and running
// again continues from where it stopped.
#include "platform/core/Component.h"

class ScaleChange : public engine::Component {
public:
  float OutFrom = 0, OutEnd = 1;
  float InFrom = 0, InEnd = 1;
  float life = 0;  // seconds run so far

  bool Run() const { return run; }
  void SetRun(bool v) { run = v; }

protected:
  void Update() override;

private:
  bool run = false;
};
