/*
 * Attaches game components to scene objects found by their path names, so the scene itself need
 * not list them. LoadComponent sets up the town: shared services first, then roads, then each
 * area's rest, shops and homes. LoadCompanyInside and LoadSmallGame do the same for the office
 * interior and the merge game. A required object that is missing is logged, and the rest of the
 * load continues without it.
 */
#include "foundation/ComponentLoadHelper.h"

#include <fmt/format.h>

#include "features/PMHelper.h"
#include "foundation/LogSection.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "town/SceneBuildingGroup.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
// Returns null both when no engine is running and when the path is not found, so callers need only
// one check.
engine::Node* FindInScenes(const std::string& path) {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->Find(path) : nullptr;
}

engine::Node* Required(const std::string& path) {
  engine::Node* node = FindInScenes(path);
  if (!node) ComponentLoadHelper::MissingObject(path);
  return node;
}

// The parent must not be null. The logged path starts at the parent's name, for example
// "区域2Tree/商店".
engine::Node* RequiredChild(engine::Node* parent, const std::string& path) {
  engine::Node* node = parent->Find(path);
  if (!node) ComponentLoadHelper::MissingObject(parent->Name() + "/" + path);
  return node;
}
}  // namespace

void ComponentLoadHelper::MissingObject(const std::string& path) {
  engine::Log::Error("【" + std::string(LogSection::kLoadingPhase) + "】 找不到场景物体: " + path);
}

void ComponentLoadHelper::LoadComponent(const std::string&) {
  // Comes before LoadBuilding, which looks up the SceneQuery instance to register the rests.
  SceneHelper::GetOrAddComponent<SceneQuery>();
  if (engine::Node* hq = Required("公司")) Company::_Instance = hq->AddComponent<Company>();
  SceneHelper::GetOrAddComponent<PMHelper>();
  if (engine::Node* bgm = Required("全局/BGM")) {
    auto* source = bgm->GetComponent<engine::AudioSource>();
    if (!source) MissingObject("全局/BGM (AudioSource)");
    // A missing audio source is logged, yet bgmSound is still assigned and then holds null, so
    // users of it must check.
    ResLoadManager::Instance()->bgmSound = source;
  }
  LoadRoad();
  LoadBuilding();
}

// The first area's road serves only as a landmark: its parent is the node that holds the roads,
// and null means the landmark is absent.
engine::Node* ComponentLoadHelper::GetFirstRoadParent() {
  engine::Node* first = FindInScenes("区域1road");
  return first ? first->Parent() : nullptr;
}

engine::Node* ComponentLoadHelper::GetFirstRestParent() {
  engine::Node* first = FindInScenes("区域1Tree");
  // The first area's tree may be named with or without a leading zero; either one leads to the
  // same kind of parent.
  if (!first) first = FindInScenes("区域01Tree");
  return first ? first->Parent() : nullptr;
}

void ComponentLoadHelper::LoadRoad() {
  engine::Node* parent = GetFirstRoadParent();
  if (!parent) {
    MissingObject("区域1road");
    return;
  }
  // The child count is the upper limit for area numbers. With 5 children, the names 区域1road to
  // 区域5road are tried; a gap is skipped, but a number above the count is never reached.
  const std::size_t count = parent->ChildCount();
  for (std::size_t i = 1; i <= count; ++i) {
    engine::Node* roadNode = parent->Find(fmt::format("区域{}road", i));
    if (!roadNode) continue;  // areas without a road of their own
    roadNode->AddComponent<Road>()->restName = fmt::format("区域{}", i);
  }
}

void ComponentLoadHelper::LoadBuilding() {
  engine::Node* parent = GetFirstRestParent();
  if (!parent) {
    MissingObject("区域1Tree");
    return;
  }
  SceneQuery* query = SceneQuery::Instance();
  const std::size_t count = parent->ChildCount();
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string restName = fmt::format("区域{}", i);
    engine::Node* tree = parent->Find(fmt::format("区域{}Tree", i));
    // The padded name is only the second choice: area 3 tries 区域3Tree, then 区域03Tree. Without
    // either, the area is logged and the loop goes on with the next.
    if (!tree) tree = parent->Find(fmt::format("区域0{}Tree", i));
    if (!tree) {
      MissingObject(fmt::format("区域{}Tree", i));
      continue;
    }
    if (engine::Node* branch = RequiredChild(tree, restName)) {
      Rest* rest = branch->AddComponent<Rest>();
      // The name is set before registration, so that the query receives a rest that already knows
      // its area.
      rest->restName = restName;
      if (query) query->RegisterRest(rest);
    }
    engine::Node* shops = RequiredChild(tree, "商店");
    if (shops) {
      auto* group = shops->AddComponent<SceneBuildingGroup>();
      // Kind and RestName have to be in place before Init runs on the group.
      group->Kind = SceneBuildingGroup::BuildingKind::Merchant;
      group->RestName = restName;
      group->Init();
    }
    engine::Node* homes = RequiredChild(tree, "居民楼");
    // Without homes there is nothing to pair with the shops, so the area ends here; its rest and
    // shops stay set up.
    if (!homes) continue;
    const std::size_t groups = homes->ChildCount();
    for (std::size_t j = 1; j <= groups; ++j) {
      engine::Node* groupNode = homes->Find(fmt::format("商店{}", j));
      if (!groupNode) {
        LogSection::LogTrace(fmt::format("区域{}  居民楼/商店{} 找不到", i, j), LogSection::kRunningTracePhase);
        continue;
      }
      auto* group = groupNode->AddComponent<SceneBuildingGroup>();
      group->Kind = SceneBuildingGroup::BuildingKind::Resident;
      group->RestName = restName;
      // Names count from 1 and children from 0, so the home group 商店1 belongs to shop child 0. The
      // pairing depends on the order of the shop children in the scene, not on their names.
      engine::Node* shop = shops ? shops->GetChild(j - 1) : nullptr;
      Merchant* merchant = shop ? shop->GetComponent<Merchant>() : nullptr;
      if (!merchant) {
        MissingObject(fmt::format("{}Tree/商店 (第{}个餐厅)", restName, j));
        continue;
      }
      // Gives the merchant its residents. When no merchant is found, the home group still exists
      // but no merchant points to it.
      merchant->_residents = group;
    }
  }
}

void ComponentLoadHelper::LoadCompanyInside() {
  engine::Node* inside = Required("公司内部");
  if (!inside) return;
  inside->AddComponent<CompanyInside>();
  // Captures the interior node, so the paths below are relative to it. Each room is checked
  // separately, and a missing one does not stop the others.
  auto room = [inside](const char* path) { return RequiredChild(inside, path); };
  if (engine::Node* n = room("Room/经理室")) n->AddComponent<ManagementRoom>();
  if (engine::Node* n = room("Room/外观装潢")) n->AddComponent<ReceptionRoom>();
  if (engine::Node* n = room("Room/培训室")) n->AddComponent<TrainRoom>();
  if (engine::Node* n = room("Room/人力资源部")) n->AddComponent<HRRoom>();
  if (engine::Node* n = room("Room/科研室")) n->AddComponent<ResearchRoom>();
  // These four rooms share the EnergyRoom class and differ only in type, so another such room
  // needs just a new row and a RoomType value.
  const std::pair<const char*, RoomBase::RoomType> rest[] = {{"Room/沙发室", RoomBase::RoomType::Sofa},
                                                             {"Room/街机室", RoomBase::RoomType::Arcade},
                                                             {"Room/桑拿室", RoomBase::RoomType::Sauna},
                                                             {"Room/水疗室", RoomBase::RoomType::Spa}};
  for (const auto& [path, type] : rest)
    if (engine::Node* n = room(path)) n->AddComponent<EnergyRoom>()->type = type;
}

void ComponentLoadHelper::LoadSmallGame(const std::string&) {
  // The instance pointer is set here from the new component; if the object is missing, it keeps
  // its previous value.
  if (engine::Node* game = Required("MergeGame3D")) MergeGameMain3D::_instance = game->AddComponent<MergeGameMain3D>();
}
