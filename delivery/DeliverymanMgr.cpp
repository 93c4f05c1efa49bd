#include "delivery/DeliverymanMgr.h"

#include <algorithm>

#include "foundation/SceneHelper.h"

DeliverymanMgr* DeliverymanMgr::Instance() { return SceneHelper::GetOrAddComponent<DeliverymanMgr>(); }

void DeliverymanMgr::ForEachDeliveryMen(const std::function<void(DeliveryRider*)>& action) const {
  for (const auto& man : allMen_)
    if (DeliveryRider* r = man.Get()) action(r);
}

void DeliverymanMgr::AddIdleDeliveryman(DeliveryRider* rider) {
  if (!rider) return;
  if (std::any_of(idleMans_.begin(), idleMans_.end(), [rider](const auto& r) { return r.Get() == rider; })) return;
  idleMans_.emplace_back(rider);
}

DeliveryRider* DeliverymanMgr::InvateDeliveryman(Merchant* merchant) {
  std::erase_if(idleMans_, [](const auto& r) { return !r; });
  if (idleMans_.empty()) return nullptr;
  DeliveryRider* rider = idleMans_.front().Get();
  idleMans_.erase(idleMans_.begin());
  rider->RecvTask(merchant);
  return rider;
}
