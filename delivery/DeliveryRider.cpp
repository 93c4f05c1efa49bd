#include "delivery/DeliveryRider.h"
#include "town/Merchant.h"

#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void DeliveryRider::Init(std::shared_ptr<DeliverymanData> record) { data = std::move(record); }
void DeliveryRider::RecvTask(::Merchant* m) { merchant = m; }
void DeliveryRider::RecvOrder(std::shared_ptr<OrderData> order) {
  if (order && data) data->AddOrder(std::move(order));
}
void DeliveryRider::PackageEnd() {}
bool DeliveryRider::CanPackageMore() { return data && static_cast<int>(data->Orders().size()) < BagMaxSize; }
engine::Routine DeliveryRider::TakePack(engine::Vector3, engine::Vector3, ::Quality) { co_return; }

void DeliveryRider::Dismissal() {
  if (DataManager* town = DataManager::Instance(); town && data) town->DestroyDeliverymanData(data);
  engine::Destroy(GetNode());
}
