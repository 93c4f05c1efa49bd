#pragma once
// One level scene file loaded into a bare engine with the platform's components, for the scene
// navigation tests and the bake benchmark.
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/SceneHelper.h"
#include "headquarters/CompanyRoomSeat.h"
#include "incidents/DecelerationBuff.h"
#include "town/TownComponentTypes.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "town/Building.h"
#include "town/TownComponentTypes.h"

namespace scenenav {

// The scenes' other game components are not under test here; they load as placeholders.
class Placeholder : public engine::Component {};
// The town camera rig's stand-in takes the fields the scenes set on it.
class RigPlaceholder : public engine::Component {
public:
  engine::Vector2 xRange2, zRange2;
};

class LoadedScene {
public:
  explicit LoadedScene(const std::string& name) {
    assets.SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    engine::RegisterPlatformComponents(registry);
    for (const char* type : {"SceneAdapter", "EasyInput", "MainEntry"}) registry.Register<Placeholder>(type);
    registry.Register<DecelerationBuff>("DecelerationBuff").Field("DecelrationSpeed", &DecelerationBuff::DecelrationSpeed);
    registry.Register<RigPlaceholder>("EasyCamera")
        .Field("xRange2", &RigPlaceholder::xRange2)
        .Field("zRange2", &RigPlaceholder::zRange2);
    registry.Register<CompanyRoomSeat>("CompanyRoomSeat").Field("Kind", &CompanyRoomSeat::Kind);
    RegisterTownComponentTypes(registry);  // clouds, crowds and the path follower are scene data
    loader = std::make_unique<engine::SceneLoader>(engine, assets, registry);
    op = loader->LoadSceneAsync(SceneHelper::ScenePath(name), engine::LoadSceneMode::Single);
    for (int i = 0; i < 20 && !op->IsDone(); ++i) engine.Step(kFrame);
  }
  bool Loaded() const { return op->IsDone() && !op->Failed(); }
  std::string Error() const { return op->IsDone() ? op->Error() : "the load never finished"; }
  engine::NavMeshSurface* Surface() const { return engine::NavMeshSurface::ForScene(op->GetScene()); }

  // The building base on a scene object: its arrival point and level-model slots as the game reads them.
  static Building* AsBuilding(engine::Node* node) {
    Building* b = node->GetComponent<Building>();
    return b ? b : node->AddComponent<Building>();
  }

  static constexpr float kFrame = 0.02f;
  engine::Engine engine;
  engine::Assets assets;
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::SceneLoader> loader;
  std::shared_ptr<engine::SceneLoadOperation> op;
};

}  // namespace scenenav
