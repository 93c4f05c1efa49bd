/*
 * Holds one town's save record in memory, hands out its parts and writes it back when flagged.
 * Init loads the record, the getters share pointers into it, changes are flagged through SetDirty,
 * and CheckSaveData writes the file. The static flag methods act on the current town, while
 * CheckSaveData tests this object's own flag.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "data/GlobalDataManager.h"
#include "data/JsonSaveLoader.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

DataManager::DataManager(std::string scenename, std::string savepath)
    : savepath_(std::move(savepath)), scenename_(std::move(scenename)) {}

DataManager* DataManager::Instance() { return GlobalDataManager::GetCurrentData(); }

bool DataManager::Dirty() {
  DataManager* current = Instance();
  if (!current) throw engine::NullReferenceError("DataManager.Dirty read while no town is current");
  return current->dirty_;
}

void DataManager::SetDirty(bool value) {
  if (DataManager* current = Instance()) current->dirty_ = value;
}

void DataManager::Init() {
  auto loaded = JsonSaveLoader::Load<SaveData>(savepath_, std::make_shared<SaveData>());
  std::vector<std::string> repaired;
  // Null parts are filled before the record is put in place, so the getters do not meet them. Init
  // replaces the whole record, so references taken from the earlier one no longer lead to what is
  // saved.
  loaded->FillMissing(repaired);
  for (const auto& r : repaired) engine::Log::Warning("[数据] " + savepath_ + ": " + r + " was null, using defaults");
  save_ = std::move(loaded);
  taskId = save_->taskId;
}

// The cache keeps a pointer to this helper's tables. Run this after binding sheets again, or keyed
// lookups go on using the old rows.
void DataManager::DoReinitTable() { _DataTablesHelper.gDataCache.Init(_DataTablesHelper.dataTables, scenename_); }

void DataManager::CheckSaveData() {
  if (!dirty_) return;
  // taskId lives outside the record between Init and here, so changing it without setting the flag
  // does not reach the file.
  save_->taskId = taskId;
  if (JsonSaveLoader::Save(*save_, savepath_)) dirty_ = false;
}

namespace {
template <typename T>
std::shared_ptr<T> GetOrAdd(OrderedMap<std::shared_ptr<T>>& map, const std::string& name) {
  if (auto* found = map.Find(name)) return *found;
  return map.Set(name, std::make_shared<T>());
}
}  // namespace

std::shared_ptr<MerchantData> DataManager::GetMerchantData(const std::string& name) {
  return GetOrAdd(save_->merchants, name);
}
std::shared_ptr<RestData> DataManager::GetRestData(const std::string& name) { return GetOrAdd(save_->rests, name); }
std::shared_ptr<RoomData> DataManager::GetRoomData(const std::string& name) {
  return GetOrAdd(save_->CompanyRoomData, name);
}
// A town has one such record, so the name is ignored.
std::shared_ptr<SocialImpactData> DataManager::GetSocialImpactData(const std::string&) { return save_->socialImpact; }
std::shared_ptr<CompanyData> DataManager::GetCompanyData(const std::string&) { return save_->company; }

std::shared_ptr<DeliverymanData> DataManager::CreateNewDeliverymanData(const std::string& prefabName) {
  auto rider = std::make_shared<DeliverymanData>();
  rider->SetPrefabName(prefabName);
  save_->deliverymans.push_back(rider);
  SetDirty(true);
  return rider;
}

void DataManager::DestroyDeliverymanData(const std::shared_ptr<DeliverymanData>& record) {
  auto& list = save_->deliverymans;
  // Matches the record object itself, not its prefab name, so another rider of the same prefab
  // stays.
  auto it = std::find(list.begin(), list.end(), record);
  if (it != list.end()) list.erase(it);
  SetDirty(true);
}
