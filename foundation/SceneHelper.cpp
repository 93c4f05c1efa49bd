/*
 * Moves the game between towns and switches between the cameras of the three places loaded with
 * each town. LoadLevel classifies a request; a change of town first loads the boot scene, and a
 * second call with the recorded town then reaches StartLoad. That loads the town, headquarters and
 * small-game scenes additively, and when all have completed, a watcher leads to OnLevelLoaded,
 * which adds components and UI. SceneSet keeps the three scenes in place order, and the lookups,
 * progress and camera switching all read it.
 */
#include "foundation/SceneHelper.h"

#include <cmath>

#include "data/GlobalDataManager.h"
#include "foundation/ComponentLoadHelper.h"
#include "foundation/LogSection.h"
#include "foundation/ResLoadManager.h"
#include "foundation/SceneEvent.h"
#include "foundation/UiHooks.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "town/EasyCamera.h"

namespace {
constexpr const char* kSceneRoot = "Assets/Scenes/Morvenfold/";
const char* const kCompanyScene = "gongsishinei";
const char* const kSmallGameScene = "SmallGame";
}  // namespace

// ---- SingleScene ------------------------------------------------------------------------------

void SceneHelper::SingleScene::Show(bool show) {
  for (const auto& ref : CameraSet) {
    engine::Camera* camera = ref.Get();
    if (!camera) continue;
    camera->SetEnabled(show);
    engine::Node* node = camera->GetNode();
    if (auto* rig = node->GetComponent<EasyCamera>()) rig->SetEnabled(show);
    auto* input = node->GetComponent<EasyInput>();
    if (input) input->SetEnabled(show);
    // The bubbles of the place shown are tapped through its camera: the town's touch camera, and the
    // headquarters' own camera, which has no touch input.
    if (show && (input || camera == mainCamera.Get())) UiHooks::SetWorldHitTestCamera(camera);
  }
}

float SceneHelper::SingleScene::Progress() const {
  if (!scene) return 0;
  // A finished operation counts as exactly 1, whatever fraction it last reported.
  return scene->IsDone() ? 1.0f : scene->Progress();
}

bool SceneHelper::SingleScene::IsDone() const { return scene && scene->IsDone(); }

// Gathers the cameras that belong to this scene, so it has to run after the scene has loaded. The
// one on a node called "Main Camera" becomes the main camera, otherwise the first one found; with
// no camera at all it stays null.
void SceneHelper::SingleScene::CollectCameras() {
  CameraSet.clear();
  mainCamera = nullptr;
  engine::Camera* named = nullptr;
  for (engine::Camera* camera : engine::Camera::AllCameras()) {
    engine::Node* node = camera->GetNode();
    if (!node || !node->GetScene() || node->GetScene()->Name() != sceneInfo.name) continue;
    CameraSet.emplace_back(camera);
    if (node->Name() == "Main Camera") named = camera;
  }
  if (named) {
    mainCamera = named;
  } else if (!CameraSet.empty()) {
    mainCamera = CameraSet.front();
  }
}

// ---- SceneHelper ------------------------------------------------------------------------------

void SceneHelper::CoreInit() {
  SceneSet.clear();
  CompletedSet.clear();
}

void SceneHelper::ResetForTests() {
  isAllSceneFini = false;
  nextScene.clear();
  curScene.clear();
  SceneSet.clear();
  CompletedSet.clear();
  watcher.reset();
  _SceneObject = nullptr;
  OnSceneLoadFini = nullptr;
  IsSceneManagerLoad = false;
  switchPending_ = false;
  generation_.reset();
  ProgressManager::toTown = true;
}

// Town scenes sit in a folder of their own name, the three shared scenes directly under the root:
// "Sanya" becomes "Sanya/Sanya" below the root, "SmallGame" stays "SmallGame".
std::string SceneHelper::ScenePath(const std::string& sceneName) {
  if (sceneName == kCompanyScene || sceneName == kSmallGameScene || sceneName == kBootScene)
    return kSceneRoot + sceneName;
  return kSceneRoot + sceneName + "/" + sceneName;
}

// With "Sanya" as both current and next town, a request for "Shanghai" gives Switch, and LoadLevel
// records it as nextScene. The same request made again gives Continue, because nextScene now
// matches while curScene is still "Sanya".
SceneHelper::Request SceneHelper::Decide(const std::string& curScene, const std::string& nextScene,
                                         bool sceneManagerLoaded, bool switchPending, const std::string& newScene) {
  // Tested first: with no current town there is nothing to leave, so a name that differs from
  // nextScene must not count as a switch.
  if (curScene.empty() && sceneManagerLoaded) return Request::Load;
  if (newScene == curScene) return Request::Same;
  if (newScene != nextScene) return switchPending ? Request::IgnoredWhileSwitching : Request::Switch;
  return Request::Continue;
}

void SceneHelper::LoadLevel(const std::string& newScene) {
  Request request = Decide(curScene, nextScene, SceneEvent::IsSceneManagerLoad, switchPending_, newScene);
  if (request == Request::IgnoredWhileSwitching) {
    // A second town asked for while the boot scene reloads would reload it again and lose the level.
    LogSection::LogWarning("切换场景中，忽略加载请求 = " + newScene + "，正在切换到 = " + nextScene,
                           LogSection::kLoadingPhase);
    return;
  }

  // An unknown town throws before any state has changed. For a known one the task id and last
  // scene are updated even if the town is already current or the switch has only begun.
  DataManager* town = GlobalDataManager::GetData(newScene);
  if (!town) throw engine::ArgumentError("LoadLevel: unknown town " + newScene);
  GlobalDataManager::GlobalData().SetTaskId(town->taskId);
  GlobalDataManager::GlobalData().lastSceneName = newScene;

  switch (request) {
    case Request::Load:
      nextScene = newScene;
      curScene = newScene;
      break;
    case Request::Same:
      engine::Log::Info("场景相同不需要加载 = " + newScene);
      return;
    case Request::Switch:
      engine::SceneLoader::Current()->LoadSceneAsync(ScenePath(kBootScene), engine::LoadSceneMode::Single);
      nextScene = newScene;
      // Holds until a load really starts; meanwhile requests for yet another town are ignored.
      switchPending_ = true;
      ProgressManager::Show([](bool) {});
      return;
    case Request::Continue:
      curScene = newScene;
      break;
    case Request::IgnoredWhileSwitching:
      return;
  }
  switchPending_ = false;
  StartLoad(newScene);
}

void SceneHelper::StartLoad(const std::string& newScene) {
  LogSection::Log("开始加载新场景=" + newScene, LogSection::kLoadingPhase);
  isAllSceneFini = false;
  watcher = std::make_shared<Helper::Watcher>();
  // The three scenes together count as one job, given back by OnSceneLoadFini when the last of
  // them completes.
  watcher->Produce(1);

  SceneEvent::PostStartSceneLoadEvent(newScene);
  // GetScene uses the place's number as an index into SceneSet, so these entries must stay in the
  // order of ScenePlace.
  const std::vector<SceneInfo> infos = {
      {ScenePath(newScene) + ".scene", newScene, ScenePlace::SP_City},
      {ScenePath(kCompanyScene) + ".scene", kCompanyScene, ScenePlace::SP_Comany},
      {ScenePath(kSmallGameScene) + ".scene", kSmallGameScene, ScenePlace::SP_SmallGame},
  };
  for (auto& old : SceneSet) old->scene.reset();
  CompletedSet.clear();
  SceneSet.clear();
  // The scenes of one load; a later load's completions must not count here.
  auto generation = std::make_shared<int>(0);
  // Replacing the member releases the previous load's token, and handlers that still watch it find
  // it expired.
  generation_ = generation;
  for (const SceneInfo& info : infos) {
    auto single = std::make_shared<SingleScene>();
    single->sceneInfo = info;
    single->OnCompleted = [this](ScenePlace place) { SceneLoadCompleted(place); };
    LogSection::Log("--------------------准备加载场景" + info.name, LogSection::kLoadingPhase);
    single->scene = engine::SceneLoader::Current()->LoadSceneAsync(ScenePath(info.name), engine::LoadSceneMode::Additive);
    // The scene object owns the operation and the operation holds the handler, so a strong pointer
    // here would form a cycle that never frees.
    std::weak_ptr<SingleScene> weak = single;
    std::weak_ptr<int> gen = generation;
    single->scene->Completed.Subscribe([weak, gen](engine::AsyncOperation&) {
      auto s = weak.lock();
      if (!s || gen.expired()) return;
      const std::string status = s->scene->Failed() ? "Failed: " + s->scene->Error() : std::string("Succeeded");
      LogSection::Log("--------------------加载场景" + s->sceneInfo.name + ", Status=" + status, LogSection::kLoadingPhase);
      s->CollectCameras();
      // Only the town's cameras stay as loaded; the other two places are hidden until ShowCamera
      // picks them.
      if (s->sceneInfo.place != ScenePlace::SP_City) s->Show(false);
      if (s->OnCompleted) s->OnCompleted(s->sceneInfo.place);
    });
    SceneSet.push_back(single);
  }

  OnSceneLoadFini = [this, newScene](int) {
    LogSection::Log("场景加载完成=" + newScene, LogSection::kLoadingPhase);
    watcher->Consume();
  };
  watcher->OnWorkDoneEvent.Subscribe([this, newScene] { OnLevelLoaded(newScene); });
}

// Failed scenes are counted as well, so a missing one does not block the level. With three scenes,
// the third completion makes the sizes equal and fires the callback.
void SceneHelper::SceneLoadCompleted(ScenePlace place) {
  CompletedSet.push_back(place);
  if (CompletedSet.size() == SceneSet.size() && OnSceneLoadFini) OnSceneLoadFini(static_cast<int>(CompletedSet.size()));
}

void SceneHelper::OnLevelLoaded(const std::string& town) {
  LogSection::Log("全部场景且预加载完成,开始添加component--------" + town + "----------------", LogSection::kLoadingPhase);
  isAllSceneFini = true;
  // Tables and current town are set before any component is added, so that components start on the
  // new town's data.
  GlobalDataManager::inst().DoReinitTable();
  GlobalDataManager::SetCurrentScene(town);
  engine::Engine* engine = engine::Engine::Current();
  if (engine::Scene* townScene = GetInnerScene(ScenePlace::SP_City)) engine->SetActiveScene(townScene);
  _SceneObject = engine->CreateNode("SceneObject");
  ShowCamera(ScenePlace::SP_City);

  LogSection::Log("开始加载组件", LogSection::kLoadingPhase);
  ComponentLoadHelper& loader = *ComponentLoadHelper::Instance();
  loader.LoadComponent("");
  loader.LoadCompanyInside();
  loader.LoadSmallGame("");
  LogSection::Log("加载组件结束", LogSection::kLoadingPhase);

  // Raised after the components are loaded and before the level UI, so subscribers can rely on the
  // former but not on the latter.
  SceneEvent::PostFiniSceneLoadEvent(town);

  LogSection::Log("开始加载UI", LogSection::kLoadingPhase);
  UiHooks::LoadLevelUi();
  LogSection::Log("加载UI结束", LogSection::kLoadingPhase);
  engine::Log::Info("全部场景且预加载完成,添加component完成--------" + town + "----------------");
  ProgressManager::toTown = true;
}

float SceneHelper::GetProgres() const {
  if (SceneSet.empty() || isAllSceneFini) return 1.0f;
  float sum = 0;
  for (const auto& s : SceneSet) sum += s->Progress();
  // Scenes fill only nine tenths of the bar: progress of 1, 0.5 and 0 gives 1.5 / 3 * 0.9 = 0.45.
  // The last tenth appears when OnLevelLoaded sets isAllSceneFini.
  return sum / static_cast<float>(SceneSet.size()) * 0.9f;
}

void SceneHelper::ShowCamera(ScenePlace place, std::function<void(bool)> callback, bool withTransition) {
  auto show = [this](ScenePlace p) {
    for (const auto& s : SceneSet) s->Show(s->sceneInfo.place == p);
  };
  if (!withTransition) {
    show(place);
    return;
  }
  bool toCity = place == ScenePlace::SP_City;
  // Already on the requested side, town or not town: no transition runs and the cameras stay as
  // they are, but the caller is still told it succeeded.
  if (ProgressManager::toTown == toCity) {
    if (callback) callback(true);
    return;
  }
  ProgressManager::toTown = toCity;
  // The cameras change inside the transition's callback, not at the time of the call, and the
  // caller is told after that.
  ProgressManager::Show([show, place, callback](bool ok) {
    show(place);
    if (callback) callback(ok);
  });
}

SceneHelper::SingleScene* SceneHelper::GetScene(ScenePlace place) const {
  // Before the first load SceneSet is empty, so every place gives null and callers have to check.
  auto index = static_cast<std::size_t>(place);
  return index < SceneSet.size() ? SceneSet[index].get() : nullptr;
}

std::string SceneHelper::GetSceneName() const {
  SingleScene* town = GetScene(ScenePlace::SP_City);
  return town ? town->sceneInfo.name : std::string();
}

bool SceneHelper::IsSameScene(const std::string& name) const {
  SingleScene* town = GetScene(ScenePlace::SP_City);
  // A town that is still loading does not count as the same scene, even if the name matches.
  return town && town->IsDone() && town->sceneInfo.name == name;
}

engine::Scene* SceneHelper::GetInnerScene(ScenePlace place) const {
  SingleScene* s = GetScene(place);
  engine::Engine* engine = engine::Engine::Current();
  return s && engine ? engine->FindScene(s->sceneInfo.name) : nullptr;
}

engine::Camera* SceneHelper::MainCamera() {
  SingleScene* town = Instance()->GetScene(ScenePlace::SP_City);
  return town ? town->mainCamera.Get() : nullptr;
}

engine::Camera* SceneHelper::SmallGameCamera() {
  SingleScene* game = Instance()->GetScene(ScenePlace::SP_SmallGame);
  return game ? game->mainCamera.Get() : nullptr;
}

void SceneHelper::toChangeGameObjectLayer(engine::Node* obj, int layer) {
  if (!obj) return;
  obj->SetLayer(layer);
  // Inactive children are skipped with everything below them and keep their old layer; the object
  // passed in is changed whether active or not.
  for (engine::Node* child : obj->Children())
    if (child->ActiveSelf()) toChangeGameObjectLayer(child, layer);
}

void SceneHelper::SetObjectFromCamera(engine::Node* obj, engine::Camera* camera, float distance) {
  if (!obj || !camera) return;
  engine::Node* eye = camera->GetNode();
  // Position comes first, because the turn towards the eye depends on where the object stands.
  obj->SetPosition(eye->Position() - eye->Forward() * distance);
  obj->LookAt(eye->Position());
}
