#pragma once
// Advertising stage 4: the airship over the town (the scene's "场景/feiting_01a").
#include "incidents/IAdvertising.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

class AirshipAdv : public IAdvertising {
public:
  engine::Ref<engine::Node> go;

  void Appear(bool falg) override;

protected:
  void Start() override;
};
