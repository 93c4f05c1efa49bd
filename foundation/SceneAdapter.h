#pragma once
// Lets a town scene opened on its own still start through the boot scene.
#include "platform/core/Component.h"

class SceneAdapter : public engine::Component {
protected:
  void Awake() override;
};
