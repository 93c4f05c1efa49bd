#include "delivery/DeliverymanMgr.h"

#include "foundation/SceneHelper.h"

DeliverymanMgr* DeliverymanMgr::Instance() { return SceneHelper::GetOrAddComponent<DeliverymanMgr>(); }

void DeliverymanMgr::ForEachDeliveryMen(const std::function<void(DeliveryRider*)>& action) const {
  for (const auto& man : allMen_)
    if (DeliveryRider* r = man.Get()) action(r);
}
