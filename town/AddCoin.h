#pragma once
// A canvas "+amount" that drifts and goes once its life runs out; its motion is set in the scene.
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AddCoin : public engine::Component {
public:
  int gold = 0;
  float Life = 1.0f;                      // seconds left once set
  engine::Vector3 Movement{0, 1, 0};      // world units per second
  engine::Ref<engine::CanvasText> goldVaText;
  bool run = false;

  void Set(int gold);

protected:
  void Update() override;
};
