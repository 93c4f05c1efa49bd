/*
 * Builds the save root on first use and answers lookups of the global record and the town managers
 * through it. inst() runs Init, which loads the towns first, then the global record, then makes
 * sure the first town is unlocked. A plain query such as IsSceneUnlock can therefore be what loads
 * the files. The current scene and the generation counter are static, so they exist without a
 * root, and callers compare the generation to notice that a held manager may be stale.
 */
#include "data/GlobalDataManager.h"

#include <algorithm>
#include <cstdio>

#include "data/JsonSaveLoader.h"
#include "data/RegisterJsonMapper.h"
#include "foundation/LogSection.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

std::string GlobalDataManager::current_scene;
std::unique_ptr<GlobalDataManager> GlobalDataManager::_instance;
// Starts at 1 and only goes up, so a caller can keep 0 as a stamp that never matches.
std::uint64_t GlobalDataManager::current_generation = 1;

namespace {

std::string& Folder() {
  // Built on the first call, so the folder can be set even while other static objects are still
  // being constructed.
  static std::string folder = ".";
  return folder;
}

// With the default folder, "shipin" gives "./os__shipin.save". The folder is read at the time of
// the call, so a path already stored does not follow a later SetDataFolder.
std::string SavePathOf(const std::string& name) { return GlobalDataManager::DataFolder() + "/os__" + name + ".save"; }


}  // namespace

GlobalDataManager& GlobalDataManager::inst() {
  if (!_instance) {
    RegisterJsonMapper::HelperRegister();
    // Must be stored before Init: Init calls UnlockScene, which calls inst(), and with _instance
    // still null that would build another root without end.
    _instance.reset(new GlobalDataManager());
    _instance->Init();
  }
  return *_instance;
}

// The town managers are owned by the root and die with it, so pointers obtained from GetData are
// invalid afterwards.
void GlobalDataManager::DestroyInstance() {
  _instance.reset();
  current_scene.clear();
  ++current_generation;
}

void GlobalDataManager::SetDataFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& GlobalDataManager::DataFolder() { return Folder(); }

const std::vector<std::string>& GlobalDataManager::TownScenes() {
  static const std::vector<std::string> towns = {"shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"};
  return towns;
}

bool GlobalDataManager::IsTown(std::string_view name) {
  const auto& towns = TownScenes();
  // The match is exact and case-sensitive: "Sanya" is a town, "sanya" is not.
  return std::find(towns.begin(), towns.end(), name) != towns.end();
}

void GlobalDataManager::Init() {
  LogSection::Log("GlobalDataManager 初始化加载", LogSection::kPreLoadingPhase);
  savepath = SavePathOf(scenename);
  curCacheSceneDataManager = nullptr;
  ++current_generation;
  for (const auto& town : TownScenes()) {
    if (auto* kept = mapDataMgr.Find(town)) {
      (*kept)->Init();
      continue;
    }
    auto manager = std::make_unique<DataManager>(town, SavePathOf(town));
    manager->Init();
    // The manager enters the map after its own Init, so during that first Init GetData still
    // answers null for this town. Insertion follows TownScenes, which gives the later loops over
    // the map their order.
    mapDataMgr.Set(town, std::move(manager));
  }
  // The fallback record: Load hands back this same object when the file is missing or unreadable.
  // A record read from the file is a separate object that does not get this Init.
  auto fresh = std::make_shared<::GlobalData>();
  fresh->Init();
  globalData = JsonSaveLoader::Load<::GlobalData>(savepath, fresh);
  std::vector<std::string> repaired;
  globalData->FillMissing(repaired);
  for (const auto& r : repaired) engine::Log::Warning("[数据] " + savepath + ": " + r + " replaced by its default");
  // Adds the town and sets the flag only when the list lacks it, so a loaded save keeps its unlock
  // order.
  UnlockScene("shipin");
  LogSection::Log("GlobalDataManager 初始化加载完成", LogSection::kPreLoadingPhase);
}

void GlobalDataManager::DoReinitTable() {
  LogSection::Log("DoReinitTable", LogSection::kPreLoadingPhase);
  for (auto& [name, manager] : mapDataMgr) manager->DoReinitTable();
  LogSection::Log("DoReinitTable 结束", LogSection::kPreLoadingPhase);
}

bool GlobalDataManager::CheckSaveData() {
  // A failed write is logged by the loader; the flag stays set, so the next check tries again.
  bool written = !dirty || JsonSaveLoader::Save(*globalData, savepath);
  for (auto& [name, manager] : mapDataMgr) {
    manager->CheckSaveData();
    // A manager still flagged after its check counts as a failed write. The check is a separate
    // statement, so one failure does not keep the remaining towns from being written.
    written = written && !manager->IsDirty();
  }
  return written;
}

void GlobalDataManager::SetDirty() {
  // Tests _instance instead of calling inst(), so marking never loads the saves.
  if (_instance) _instance->dirty = true;
}

// List order is unlock order, and GetLatestScene relies on it. Unlocking a name again does not
// move it: with shipin, Sanya in the list, unlocking shipin leaves Sanya the latest.
void GlobalDataManager::UnlockScene(const std::string& name) {
  auto& list = inst().globalData->UnlockLevel;
  if (std::find(list.begin(), list.end(), name) != list.end()) return;
  list.push_back(name);
  SetDirty();
}

bool GlobalDataManager::IsSceneUnlock(std::string_view name) {
  const auto& list = inst().globalData->UnlockLevel;
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string GlobalDataManager::GetLatestScene() {
  const auto& list = inst().globalData->UnlockLevel;
  return list.empty() ? std::string() : list.back();
}

DataManager* GlobalDataManager::GetData(std::string_view name) {
  if (name.empty()) return nullptr;
  auto* found = inst().mapDataMgr.Find(name);
  return found ? found->get() : nullptr;
}

DataTables& GlobalDataManager::GetDataTables(std::string_view name) {
  DataManager* manager = GetData(name);
  if (!manager) throw engine::ArgumentError("no tables for \"" + std::string(name) + "\": not a town");
  return manager->DataTablesHelper().dataTables;
}

void GlobalDataManager::SetCurrentScene(const std::string& name) {
  // Set before inst(), so if this call creates the root, loading already runs with the new name.
  // The manager is fetched after inst() because Init clears the held pointer.
  current_scene = name;
  GlobalDataManager& root = inst();
  root.curCacheSceneDataManager = GetData(current_scene);
  ++current_generation;
}

// Asked many times a frame. The held manager is the current town's: it is set with the town and
// dropped whenever the managers are made again (Init) or the root goes.
DataManager* GlobalDataManager::GetCurrentData() {
  if (current_scene.empty()) return nullptr;
  GlobalDataManager& root = _instance ? *_instance : inst();
  // Refills the pointer after Init cleared it. For a scene that is not a town the result stays
  // null and the lookup repeats on each call.
  if (!root.curCacheSceneDataManager) root.curCacheSceneDataManager = GetData(current_scene);
  return root.curCacheSceneDataManager;
}

void GlobalDataManager::SetResetDataOnLoad() {
  for (auto& [name, manager] : inst().mapDataMgr) manager->SetResetDataOnLoad();
  inst().globalData->UnlockLevel.clear();
  // The list was just emptied, so this always adds the town and thereby sets the global flag;
  // clearing the list marks nothing.
  UnlockScene("shipin");
}

std::shared_ptr<::PlayerData> GlobalDataManager::Player() { return inst().globalData->PlayerData; }
::GlobalData& GlobalDataManager::GlobalData() { return *inst().globalData; }
