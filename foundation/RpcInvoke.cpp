/*
 * Forwards static calls from boot code and scripts to the managers for preload, levels, saves and
 * script start. Most calls are plain hand-offs that keep no state here; the script domain is the
 * exception and must be set through Init before StartGame has any effect. Reloading data and
 * renaming shops carry their own logic.
 */
#include "foundation/RpcInvoke.h"

#include <fmt/format.h>

#include <vector>

#include "data/CSVParse.h"
#include "data/GlobalDataManager.h"
#include "data/TableRows.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneEvent.h"
#include "foundation/SceneHelper.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

std::shared_ptr<engine::ScriptDomain> RpcInvoke::_appdomain;

void RpcInvoke::StartGame() {
  if (_appdomain) _appdomain->Invoke("HotFix_Project.Main", "StartGame");
}

void RpcInvoke::StartPreload() {
  ResLoadManager& manager = *ResLoadManager::Instance();
  manager.PreLoad();
  manager.OnWorkDoneEvent = [](const std::string& name) { SceneEvent::PostFiniPreloadEvent(name); };
}

void RpcInvoke::StartLoadLevel(const std::string& newScene) { SceneHelper::Instance()->LoadLevel(newScene); }

void RpcInvoke::StartLoadNextLevel() {
  // The name recorded by a town switch is passed back in, which lets LoadLevel go on with that
  // town once the boot scene is up.
  SceneHelper& helper = *SceneHelper::Instance();
  helper.LoadLevel(helper.nextScene);
}

float RpcInvoke::GetLoadProgress() { return SceneHelper::Instance()->GetProgres(); }

void RpcInvoke::CheckSaveData() { GlobalDataManager::inst().CheckSaveData(); }

std::shared_ptr<const engine::SceneDocument> RpcInvoke::GetResLoadManagerPrefab(const std::string& path) {
  return ResLoadManager::Instance()->GetPrefab(path);
}

engine::Camera* RpcInvoke::GetCityMainCamera() { return SceneHelper::MainCamera(); }

bool RpcInvoke::IsMergeGameMain3DEnable() { return MergeGameMain3D::IsActive(); }

void RpcInvoke::LoopRunTest() {
  // A level's components hold its records and rows: read again under them, the records they change
  // would no longer be saved.
  if (!GlobalDataManager::GetCurrentScene().empty()) {
    engine::Log::Warning("RpcInvoke.LoopRunTest: 关卡运行中, 不重新加载数据");
    return;
  }
  GlobalDataManager& root = GlobalDataManager::inst();
  // What is in memory goes to the files first, or it would be lost by reading them.
  if (!root.CheckSaveData()) {
    engine::Log::Warning("RpcInvoke.LoopRunTest: 保存失败, 不重新加载数据");
    return;
  }
  root.Init();
}

// Finds the node that holds all areas by way of the first area's tree; null without an engine or
// when that tree is absent.
engine::Node* RpcInvoke::GetFirstRestParent() {
  engine::Engine* engine = engine::Engine::Current();
  engine::Node* first = engine ? engine->Find("区域1Tree") : nullptr;
  return first ? first->Parent() : nullptr;
}

// Walks areas and rows side by side with one cursor that never goes back, so the rows must be
// sorted by BelongIndex. With rows for areas 1, 1, 2 and three shops in area 1, the first two
// shops are renamed, the third keeps its name, and area 2 starts at the third row. Rows left over
// from an area with fewer shops are skipped when the next area is reached.
void RpcInvoke::RestShopName(const std::string& text) {
  std::vector<RestaurantConfigurationRow> rows;
  CSVParse::LoadObject("RestaurantConfiguration", text, rows);
  engine::Node* parent = GetFirstRestParent();
  if (!parent) return;
  std::size_t cursor = 0;
  const std::size_t areas = parent->ChildCount();
  for (std::size_t i = 1; i <= areas; ++i) {
    engine::Node* tree = parent->Find(fmt::format("区域{}Tree", i));
    engine::Node* shops = tree ? tree->Find("商店") : nullptr;
    if (!shops) continue;
    for (engine::Node* shop : shops->Children()) {
      while (cursor < rows.size() && rows[cursor].BelongIndex < static_cast<int>(i)) ++cursor;
      if (cursor < rows.size() && rows[cursor].BelongIndex == static_cast<int>(i)) {
        shop->SetName(rows[cursor].Name.value_or(std::string()));
        ++cursor;
      }
    }
  }
}
