#pragma once
// A component that calls LoopImpl at an interval of game time.
#include "platform/core/Component.h"

class TitleBase : public engine::Component {
 public:
  float defaultInterval = 0.2f;
  float deltaDuration = 0.f;

  TitleBase() = default;
  void SetInterval(float f) { defaultInterval = f; }

 protected:
  void Start() override;
  void Update() override;
  // Subclasses override it; the base's tick fails.
  virtual void LoopImpl();
};
