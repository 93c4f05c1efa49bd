#pragma once
// A headless world for boot and level-load tests: engine on virtual clocks, the repository's
// assets, the application's platform services (scene loader, input, tweens), the game's component
// types and a fresh data folder.
#include <filesystem>
#include <string>

#include "data/GlobalDataManager.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/CodeHotfixManager.h"
#include "foundation/ResDownloader.h"
#include "foundation/MainEntry.h"
#include "foundation/SceneEvent.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/app/PlatformServices.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

class BootWorld {
public:
  explicit BootWorld(const std::string& name = "boot") {
    dataDir = std::filesystem::temp_directory_path() / ("morvenfold_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    ResetRun();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    services = std::make_unique<engine::PlatformServices>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    loader = &services->Scenes();
    CodeHotfixManager::SetAssetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    ResDownloader::SetServerUrl("");  // offline: the update check goes straight on
    InstallBoot(engine::ComponentRegistry::Global(), dataDir.string());
  }
  ~BootWorld() {
    // A cloud still up holds playing transitions; they must go before the toolkit's stage does.
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
    loader = nullptr;
    services.reset();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot({});  // later tests of this process read packages by file path
    fgui::UIPackage::RemoveAllPackages();
    ResetRun();
    std::filesystem::remove_all(dataDir);
  }

  static void ResetRun() {
    SceneHelper::Instance()->ResetForTests();
    Assets::Scripts::MainEntry::ResetForTests();
    SceneEvent::IsSceneManagerLoad = false;
    Company::_Instance = nullptr;
    MergeGameMain3D::_instance = nullptr;
    GlobalDataManager::DestroyInstance();
  }

  void OpenBootScene() { loader->LoadSceneAsync(SceneHelper::ScenePath("SceneManager"), engine::LoadSceneMode::Single); }
  void OpenScene(const std::string& name) { loader->LoadSceneAsync(SceneHelper::ScenePath(name), engine::LoadSceneMode::Single); }

  void Run(float seconds, float dt = 0.02f) {
    const float end = engine.UnscaledTime() + seconds;
    while (engine.UnscaledTime() + dt * 0.5f < end) engine.Step(dt);
  }
  // Steps until the predicate holds; false after maxSeconds.
  template <typename F>
  bool RunUntil(F done, float maxSeconds = 30, float dt = 0.02f) {
    const float end = engine.UnscaledTime() + maxSeconds;
    while (!done()) {
      if (engine.UnscaledTime() >= end) return false;
      engine.Step(dt);
    }
    return true;
  }
  bool LevelLoaded() const { return SceneHelper::Instance()->isAllSceneFini && !SceneHelper::Instance()->SceneSet.empty(); }

  std::filesystem::path dataDir;
  engine::Engine engine;
  std::unique_ptr<engine::PlatformServices> services;
  engine::SceneLoader* loader = nullptr;
};
