/*
 * Loads package assets by relative path, keeps one persistent host node alive and runs the boot
 * preload. Each preload gets its own helper, whose watcher counts the jobs for fonts, UI packages
 * and tables; when that count ends, the stored callback receives the name of the next town. Shared
 * components live on the host, which is made on first need and therefore requires a current
 * engine.
 */
#include "foundation/ResLoadManager.h"

#include "foundation/SceneConfig.h"
#include "foundation/SceneHelper.h"
#include "foundation/UiHooks.h"
#include "platform/components/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

ResLoadManager::ResLoadManager() : fontnames{"江城圆体 500W", "江城圆体 600W", "江城圆体 700W"} {}

void ResLoadManager::CoreInit() { Host(); }

engine::Node* ResLoadManager::Host() {
  if (engine::Node* host = GlobalObject.Get()) return host;
  if (!engine::Engine::Current()) return nullptr;
  engine::Node* host = engine::Node::Create("GlobalObject");
  host->AddComponent<engine::AudioListener>();
  // Changing town loads the boot scene in Single mode; without this the host and its listener
  // would go with the old scene.
  engine::DontDestroyOnLoad(host);
  GlobalObject = host;
  return host;
}

std::shared_ptr<const engine::Asset> ResLoadManager::Typed(const std::string& path, engine::AssetType type) {
  if (path.empty()) return nullptr;
  return engine::Assets::Global().Load(kRoot + path, type);
}

std::shared_ptr<const engine::SceneDocument> ResLoadManager::GetPrefab(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string full = kRoot + path;
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!loader) return nullptr;
  // Parcels and coins are made many times a second: a template read before needs no look at the disk.
  if (auto loaded = loader->LoadedTemplate(full)) return loaded;
  // LoadTemplate reports a missing file; here a missing template is an ordinary answer.
  if (!engine::Assets::Global().Exists(full, engine::AssetType::Template)) return nullptr;
  return loader->LoadTemplate(full);
}

std::shared_ptr<const engine::Asset> ResLoadManager::GetMat(const std::string& path) {
  return Typed(path, engine::AssetType::Material);
}

void ResLoadManager::EnableBGM(bool enable) {
  engine::AudioSource* bgm = bgmSound.Get();
  if (!bgm) return;
  if (enable) {
    bgm->SetVolume(1);
    bgm->Play();
  } else {
    // Off only mutes: the source is not stopped, and IsBGMEnable reads the volume as the switch.
    bgm->SetVolume(0);
  }
}

bool ResLoadManager::IsBGMEnable() const {
  engine::AudioSource* bgm = bgmSound.Get();
  return bgm && bgm->Volume() != 0;
}

void ResLoadManager::PreLoad() {
  LogSection::Log("------------------[加载] 预加载阶段 ------------------", LogSection::kPreLoadingPhase);
  // A new helper brings a new watcher, so a repeated preload counts from the start and late jobs
  // of the old one cannot consume from it.
  resLoaderHelper = std::make_shared<ResLoaderHelper>();
  auto& watcher = *resLoaderHelper->watcher;
  watcher.Produce(1);  // guard: jobs finishing while others start cannot end the count
  resLoaderHelper->LoadFont(fontnames);
  UiHooks::PreLoadPackages(*resLoaderHelper);
  resLoaderHelper->LoadTables(SceneConfig::SceneList);
  // Subscribed while the guard is still held, so the count cannot end before there is a listener.
  watcher.OnWorkDoneEvent.Subscribe([this] { Watcher_OnWorkDoneEvent(); });
  watcher.Consume();
}

void ResLoadManager::Watcher_OnWorkDoneEvent() {
  LogSection::Log("------------------[加载] 预加载完成 ------------------", LogSection::kPreLoadingPhase);
  if (OnWorkDoneEvent) OnWorkDoneEvent(SceneHelper::Instance()->nextScene);
}
