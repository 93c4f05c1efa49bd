#pragma once
// Advertising stage 3: the aeroplane over the town (the scene's "Airplane", its first child shown).
#include "incidents/IAdvertising.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

class AircraftAdv : public IAdvertising {
public:
  engine::Ref<engine::Node> go;

  void Appear(bool falg) override;

protected:
  void Start() override;
};
