/*
 * Changes a town's records and flags them for saving, and repairs a record after loading. Setters
 * store through StoreTown, and changes to the order lists call MarkTown themselves where they
 * mark. The records hold no link to their town, so the flag goes to the current town even if the
 * record belongs to another. Gold and player level pass through to the shared PlayerData.
 * FillMissing has to run before the other methods, which dereference orders without a null check.
 */
#include "data/SaveData.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/GlobalDataManager.h"

namespace {
void MarkTown() { DataManager::SetDirty(true); }
// Forwarding lets the string setters move their argument into the field. An unchanged value still
// marks the town.
template <typename T, typename V>
void StoreTown(T& field, V&& v) {
  field = std::forward<V>(v);
  MarkTown();
}
}  // namespace

void OrderData::SetResidentialBuilding(std::string v) { StoreTown(residentialBuilding, std::move(v)); }
void OrderData::SetFoodName(std::string v) { StoreTown(foodName, std::move(v)); }
void OrderData::SetFee(int v) { StoreTown(fee, v); }
void OrderData::Produce(float progress) {
  // Only the top is clamped: 0.75 plus 0.5 is stored as 1, not 1.25.
  produceProgress = std::min(1.0f, produceProgress + progress);
  MarkTown();
}

void MerchantData::SetEnable(bool v) { StoreTown(enable, v); }
int MerchantData::CompleteOrderNum() const {
  return static_cast<int>(std::count_if(orders.begin(), orders.end(), [](const auto& o) { return o->Complete(); }));
}
void MerchantData::AddOrder(std::shared_ptr<OrderData> order) {
  orders.push_back(std::move(order));
  MarkTown();
}
void MerchantData::RemoveOrder(const std::shared_ptr<OrderData>& order) {
  // Compares pointers, not contents, so another order with the same food and fee is not a match.
  // The town is marked even when nothing was found.
  auto it = std::find(orders.begin(), orders.end(), order);
  if (it != orders.end()) orders.erase(it);
  MarkTown();
}
void MerchantData::ClearOrder() {
  orders.clear();
  MarkTown();
}
std::shared_ptr<OrderData> MerchantData::GetProduceOrder() const {
  // AddOrder appends, so the first hit is the oldest. The order stays in the list, and cooking the
  // returned pointer advances the merchant's own order.
  auto it = std::find_if(orders.begin(), orders.end(), [](const auto& o) { return !o->Complete(); });
  return it == orders.end() ? nullptr : *it;
}
std::shared_ptr<OrderData> MerchantData::GetAndRemoveCompleteOrder() {
  auto it = std::find_if(orders.begin(), orders.end(), [](const auto& o) { return o->Complete(); });
  if (it == orders.end()) return nullptr;
  // Copied before the erase, which destroys the list's pointer and invalidates the iterator.
  auto order = *it;
  orders.erase(it);
  return order;
}
OrderList MerchantData::GetAndRemoveAllProduceOrder() {
  OrderList taken;
  // Stops at the first order from the back that has progress: with 0, 0.4, 0, 0 the last two are
  // taken and the leading 0 stays.
  while (!orders.empty() && orders.back()->ProduceProgress() == 0) {
    taken.push_back(orders.back());
    orders.pop_back();
  }
  if (!taken.empty()) MarkTown();
  return taken;
}

void DeliverymanData::SetPrefabName(std::string v) { StoreTown(prefabName, std::move(v)); }
void DeliverymanData::SetPos(const SavedVector3& v) { StoreTown(pos, v); }
void DeliverymanData::SetRot(const SavedQuaternion& v) { StoreTown(rot, v); }
void DeliverymanData::SetLevel(int v) { StoreTown(level, v); }
void DeliverymanData::AddOrder(std::shared_ptr<OrderData> order) {
  orders.push_back(std::move(order));
  MarkTown();
}
std::shared_ptr<OrderData> DeliverymanData::PopOrder() {
  if (orders.empty()) return nullptr;
  // Front out and AddOrder at the back make the bag first in, first out.
  auto order = orders.front();
  orders.erase(orders.begin());
  MarkTown();
  return order;
}

void CompanyData::SetOrderCount(std::int64_t v) { StoreTown(_orderCount, v); }
// The reference points into the global record, so copy the value if it must outlast a reload or a
// later SetGold.
const Money& CompanyData::Gold() const { return GlobalDataManager::GlobalData().PlayerData->Gold(); }
void CompanyData::SetGold(const Money& v) {
  // The money trace line ("【金币】...", section 调试) is a trace and writes nothing.
  GlobalDataManager::Player()->SetGold(v);
  MarkTown();
}
int CompanyData::PlayerLevel() const { return GlobalDataManager::Player()->PlayerLevel(); }
void CompanyData::SetPlayerLevel(int v) {
  GlobalDataManager::Player()->SetPlayerLevel(v);
  MarkTown();
}

void RestData::SetLevel(int v) { StoreTown(level, v); }
void RestData::SetMerchantsLevel(int v) { StoreTown(merchantsLevel, v); }
void RestData::SetRoadStatus(bool v) { StoreTown(road, v); }

void RoomData::SetLevel(int v) { StoreTown(level, v); }
void RoomData::SetStatus(bool v) { StoreTown(status, v); }

void SocialImpactData::SetRoadLevel(int v) { StoreTown(_roadLevel, v); }
void SocialImpactData::SetAdLevel(int v) { StoreTown(adLevel, v); }

namespace {

// Replaces only the value, so the key, its position and the map's index stay as loaded.
template <typename T>
void FillMap(OrderedMap<std::shared_ptr<T>>& map, const char* name, std::vector<std::string>& repaired) {
  for (auto& [key, value] : map) {
    if (!value) {
      value = std::make_shared<T>();
      // The key comes from the save file, so it is shortened before it goes into the repair text.
      repaired.push_back(std::string(name) + "[" + savejson::Excerpt(key, 64) + "]");
    }
  }
}

// Survivors keep their order, which the oldest-first lookups depend on. The list is named once
// however many nulls it held.
template <typename T>
void DropNulls(std::vector<std::shared_ptr<T>>& list, const std::string& name, std::vector<std::string>& repaired) {
  const auto before = list.size();
  std::erase(list, nullptr);
  if (list.size() != before) repaired.push_back(name);
}

}  // namespace

// Marks nothing itself; the caller learns of the repairs only through `repaired`.
void SaveData::FillMissing(std::vector<std::string>& repaired) {
  if (!company) {
    company = std::make_shared<CompanyData>();
    repaired.push_back("company");
  }
  if (!socialImpact) {
    socialImpact = std::make_shared<SocialImpactData>();
    repaired.push_back("socialImpact");
  }
  FillMap(merchants, "merchants", repaired);
  FillMap(rests, "rests", repaired);
  FillMap(CompanyRoomData, "CompanyRoomData", repaired);
  DropNulls(deliverymans, "deliverymans", repaired);
  // Needs FillMap and the rider DropNulls above to have run, because these loops dereference each
  // merchant and rider. A merchant that was null is by now a fresh one with no orders, so nothing
  // more is reported for it.
  for (auto& [key, m] : merchants) DropNulls(m->Order(), "merchants[" + key + "].orders", repaired);
  // Riders have no key, so the same text is added once for each rider whose bag held nulls.
  for (auto& d : deliverymans) DropNulls(d->Orders(), "deliverymans.orders", repaired);
}
