#pragma once
// Level loading: the town scene, "gongsishinei" and "SmallGame" loaded together and additively,
// their load progress, the camera set of each place, the cloud transition and the per-level
// object "SceneObject" that holds the level's managers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CoreInitable.h"
#include "foundation/Initable.h"
#include "foundation/ScenePlace.h"
#include "foundation/Singleton.h"
#include "foundation/ComponentText.h"
#include "foundation/Watcher.h"
#include "platform/components/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

class SceneHelper : public Singleton<SceneHelper>, public CoreInitable {
public:
  class SingleScene {
  public:
    engine::Ref<engine::Camera> mainCamera;
    SceneInfo sceneInfo;
    std::vector<engine::Ref<engine::Camera>> CameraSet;
    std::function<void(ScenePlace)> OnCompleted;
    std::shared_ptr<engine::SceneLoadOperation> scene;

    // Cameras on or off, with the town camera rig and touch input beside them.
    void Show(bool show);
    float Progress() const;
    bool IsDone() const;
    // Takes the loaded scene's enabled cameras; "Main Camera" (the last one so named), else the first.
    void CollectCameras();
  };

  // The cloud transition, on "GlobalObject" so that it outlives a town switch.
  class ProgressManager : public engine::Component {
  public:
    static bool toTown;
    std::function<void(bool)> OnCutSceneLoadDoneEvent;

    static ProgressManager* Show(std::function<void(bool)> callback);
    // The bar: time caps it at 100 after 1.2 s, the load progress caps it always.
    static int BarValue(float elapsedSeconds, float progress);
    int CurrentBarValue() const { return bar_; }

  protected:
    void Start() override;

  private:
    engine::Routine Run();
    int bar_ = 0;
  };

  // What a level request does, by the state of the level.
  enum class Request { Load, Same, Switch, Continue, IgnoredWhileSwitching };
  static Request Decide(const std::string& curScene, const std::string& nextScene, bool sceneManagerLoaded,
                        bool switchPending, const std::string& newScene);

  bool isAllSceneFini = false;
  std::string nextScene;
  std::string curScene;
  std::vector<std::shared_ptr<SingleScene>> SceneSet;
  std::vector<ScenePlace> CompletedSet;
  std::shared_ptr<Helper::Watcher> watcher;
  engine::Ref<engine::Node> _SceneObject;
  std::function<void(int)> OnSceneLoadFini;
  bool IsSceneManagerLoad = false;

  void CoreInit() override;

  void LoadLevel(const std::string& newScene);
  float GetProgres() const;
  bool IsLoading() const { return !isAllSceneFini; }
  void ShowCamera(ScenePlace place, std::function<void(bool)> callback = nullptr, bool withTransition = false);

  SingleScene* GetScene(ScenePlace place) const;
  std::string GetSceneName() const;
  bool IsSameScene(const std::string& name) const;
  engine::Scene* GetInnerScene(ScenePlace place) const;
  // A town switch is under way: the boot scene is loading and the new town is not asked for yet.
  bool IsSwitchPending() const { return switchPending_; }

  static engine::Camera* MainCamera();
  static engine::Camera* SmallGameCamera();
  // Inline: every level manager lookup starts here, many times a frame.
  static engine::Node* SceneSlotObject() { return Instance()->_SceneObject.Get(); }

  template <typename T>
  static T* GetOrAddComponent() {
    engine::Node* slot = SceneSlotObject();
    if (!slot) return nullptr;
    if (T* existing = slot->GetComponent<T>()) return existing;
    T* added = slot->AddComponent<T>();
    if (auto* initable = dynamic_cast<Initable*>(added)) {
      initable->Init();
      engine::Log::Info("[GetOrAddComponent] " + ComponentText(added) + "--------------Init");
    }
    return added;
  }

  static void toChangeGameObjectLayer(engine::Node* obj, int layer);
  static void SetObjectFromCamera(engine::Node* obj, engine::Camera* camera, float distance);
  static void SetNextScene(const std::string& sc) { Instance()->nextScene = sc; }
  static void SetManagerLoaded() { Instance()->IsSceneManagerLoad = true; }

  static std::string ScenePath(const std::string& sceneName);
  // Back to the state before the first level (tests that boot more than once in one process).
  void ResetForTests();
  static constexpr const char* kBootScene = "SceneManager";

private:
  void StartLoad(const std::string& newScene);
  void SceneLoadCompleted(ScenePlace place);
  void OnLevelLoaded(const std::string& town);
  bool switchPending_ = false;
  std::shared_ptr<int> generation_;
};
