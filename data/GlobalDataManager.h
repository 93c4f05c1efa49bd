#pragma once
// The save root: the global record, one DataManager per town, the current town, and the save check
// that writes every flagged file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataManager.h"
#include "data/GlobalData.h"
#include "data/OrderedMap.h"

class GlobalDataManager {
public:
  // On first use: registers the JSON converters, stores the new root, then loads (so Init already
  // sees the root through inst()).
  static GlobalDataManager& inst();
  static bool HasInstance() { return _instance != nullptr; }
  // Drops the root and the current town; the next inst() loads the files again.
  static void DestroyInstance();

  // The application's data folder, set before the first use of inst().
  static void SetDataFolder(std::string folder);
  static const std::string& DataFolder();
  // The five town scenes in town-list order.
  static const std::vector<std::string>& TownScenes();
  static bool IsTown(std::string_view name);

  // Reads the global file and every town's file. A town's manager made before is kept with its
  // tables (the preload does not run again), so the rows handed out stay valid.
  void Init();
  // Rebuilds every town's table cache, in town-list order.
  void DoReinitTable();
  // The global file is written whenever its flag was ever set (the flag stays set for the run:
  // several global fields change without marking and reach the disk only this way); then each flagged
  // town file, in town-list order. False when a file could not be written (it is tried again at the
  // next check).
  bool CheckSaveData();
  bool IsDirty() const { return dirty; }
  const std::string& SavePath() const { return savepath; }

  // Marks the global save; dropped while no save root exists (there is then no record to save).
  static void SetDirty();
  static void UnlockScene(const std::string& name);
  static bool IsSceneUnlock(std::string_view name);
  // The last unlocked town; empty when none.
  static std::string GetLatestScene();
  // Null for an empty or unknown name.
  static DataManager* GetData(std::string_view name);
  // The town's tables; a name that is not a town throws engine::ArgumentError.
  static DataTables& GetDataTables(std::string_view name);
  static void SetCurrentScene(const std::string& name);
  // Empty until the first level load.
  static const std::string& GetCurrentScene() { return current_scene; }
  static DataManager* GetCurrentData();
  // Changes whenever GetCurrentData() may answer another manager (a town switch, a reload, the root
  // dropped); never 0. Lets callers keep something derived from the current town.
  static std::uint64_t CurrentDataGeneration() { return current_generation; }
  static void SetResetDataOnLoad();
  static std::shared_ptr<::PlayerData> Player();
  static ::GlobalData& GlobalData();

private:
  GlobalDataManager() = default;

  std::string savepath;
  bool dirty = false;
  std::string scenename = "GlobalDataManager";
  static std::string current_scene;
  static std::uint64_t current_generation;
  static std::unique_ptr<GlobalDataManager> _instance;
  OrderedMap<std::unique_ptr<DataManager>> mapDataMgr;
  std::shared_ptr<::GlobalData> globalData;
  DataManager* curCacheSceneDataManager = nullptr;
};
