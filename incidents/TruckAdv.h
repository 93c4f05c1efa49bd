#pragma once
// Advertising stage 2: an advert truck per branch, hidden until its area's third child shows (the
// branch is built), then driving from one residential building to another for the rest of the level.
#include <vector>

#include "incidents/IAdvertising.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

class TruckAdv : public IAdvertising {
public:
  static constexpr const char* prePath = "Prefabs/Role/GuangGao/GuangGaoChe_01 Variant";
  static constexpr float kArriveDistance = 2;

  std::vector<engine::Ref<engine::Node>> cars;

  void InstantiateSomeObjects() override;
  // True once the area object's third child is active; false for an area with fewer children.
  static bool AreaShown(const engine::Node* area);

protected:
  void Start() override { InstantiateSomeObjects(); }

private:
  engine::Routine Drive(engine::Ref<engine::Node> truck, engine::Ref<engine::Node> area);
};
