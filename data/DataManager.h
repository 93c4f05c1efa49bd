#pragma once
// One town's save: its record, its dirty flag and its main-line task id in memory.
// DataManager::Instance() is the current town's manager; marks always go to the current town.
#include <memory>
#include <string>
#include <vector>

#include "data/DataTablesHelper.h"
#include "data/SaveData.h"

class DataManager {
public:
  DataManager(std::string scenename, std::string savepath);

  // The current town's manager; null before the first level load.
  static DataManager* Instance();
  // The current town's flag; throws engine::NullReferenceError while no town is current.
  static bool Dirty();
  // Marks the current town; dropped while no town is current.
  static void SetDirty(bool value);

  // Loads the town file, or starts from a fresh record; the table holder starts empty (the preload
  // fills its tables).
  void Init();
  // Rebuilds the town's table cache from its tables.
  void DoReinitTable();
  bool IsDataInit() const { return save_->bHasDataInit; }
  void SetIsDataInit(bool v) { save_->bHasDataInit = v; }
  void SetResetDataOnLoad() { save_->bIsResetDataOnLoad = true; }
  // Writes the town file when flagged. The flag is cleared only once the file is written, so a
  // failed write is retried at the next check.
  void CheckSaveData();

  // Get-or-create: a new record is stored under the key and returned; nothing is marked.
  std::shared_ptr<MerchantData> GetMerchantData(const std::string& name);
  std::shared_ptr<RestData> GetRestData(const std::string& name);
  std::shared_ptr<RoomData> GetRoomData(const std::string& name);
  std::shared_ptr<SocialImpactData> GetSocialImpactData(const std::string& name);
  std::shared_ptr<CompanyData> GetCompanyData(const std::string& name);
  std::vector<std::shared_ptr<DeliverymanData>>& GetDeliverymans() { return save_->deliverymans; }
  std::shared_ptr<DeliverymanData> CreateNewDeliverymanData(const std::string& prefabName);
  void DestroyDeliverymanData(const std::shared_ptr<DeliverymanData>& record);
  SaveData& GetSaveData() { return *save_; }
  ::DataTablesHelper& DataTablesHelper() { return _DataTablesHelper; }

  const std::string& SceneName() const { return scenename_; }
  const std::string& SavePath() const { return savepath_; }
  // This town's own flag (Dirty() is the current town's).
  bool IsDirty() const { return dirty_; }

  int taskId = 1;

private:
  std::string savepath_;
  bool dirty_ = false;
  std::string scenename_;
  ::DataTablesHelper _DataTablesHelper;
  std::shared_ptr<SaveData> save_ = std::make_shared<SaveData>();
};
