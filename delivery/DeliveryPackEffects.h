#pragma once
// The parcels that fly with a delivery: one jumps from the restaurant to the rider or from the rider
// to a building, one rises and turns over the building after the hand-over. Each routine destroys
// its parcel at the end.
#include "data/TableEnums.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace delivery_pack {
inline constexpr const char* kTemplate = "Prefabs/DeliveryPackFly";
// The parcel object at `from` (a bare object when the template is missing), moved aside by (2, 3, -3),
// showing the look of `quality`.
engine::Node* MakeParcel(engine::Vector3 from, ::Quality quality, float scale);
}  // namespace delivery_pack

class DeliveryMoveToRiderPack {
public:
  engine::Ref<engine::Node> deliverBox;
  engine::Vector3 to;
  float duration = 0;

  DeliveryMoveToRiderPack(engine::Vector3 from, engine::Vector3 to, float duration, ::Quality quality);
  // Jumps to the landing point, then destroys the parcel.
  engine::Routine Run();
};

class DeliveryMoveUpPack {
public:
  engine::Ref<engine::Node> deliverBox;
  float high = 0;
  float duration = 0;

  DeliveryMoveUpPack(engine::Vector3 from, ::Quality quality);
  DeliveryMoveUpPack(engine::Vector3 from, float high, float duration, ::Quality quality);
  // Rises to its height while it turns for 1 s, then destroys the parcel.
  engine::Routine Run();

private:
  void Init(engine::Vector3 from, float high, float duration, ::Quality quality);
};
