#pragma once
// Scene loads (single or additive) and unloads, and template instantiation, for one engine.
// A load started in one frame reads its file in a later frame's scene-load stage and builds the
// scene in the frame after that; it never completes inside the call that started it.
#include <map>
#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/app/CurrentInstance.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneFile.h"

namespace engine {

class Assets;
class ComponentRegistry;
class Engine;
class Node;
class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation : public AsyncOperation {
public:
  const std::string& Path() const { return path_; }
  LoadSceneMode Mode() const { return mode_; }
  // The loaded scene once done (null after a failure or an unload).
  Scene* GetScene() const { return scene_.Get(); }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

private:
  friend class SceneLoader;
  std::string path_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::int64_t startFrame_ = 0;
  int step_ = 0;
  std::shared_ptr<const SceneDocument> doc_;
  Ref<Scene> scene_;
  bool failed_ = false;
  std::string error_;
};

class SceneLoader {
public:
  SceneLoader(Engine& engine, Assets& assets, const ComponentRegistry& registry);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // The most recently created live loader; null when none.
  static SceneLoader* Current();

  // assetPath names the scene file ("Assets/Scenes/Morvenfold/SmallGame"). Single mode unloads
  // every other scene (objects kept alive survive) when the new one is built.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& assetPath,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads in the next scene-load stage; completes then.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  bool SetActiveScene(Scene* scene);
  std::size_t PendingCount() const { return loads_.size() + unloads_.size(); }

  Event<Scene*, LoadSceneMode> SceneLoaded;
  Event<const std::string&> SceneUnloaded;  // the scene's name

  // A template by asset path ("Assets/Package/Prefabs/Reward"), read once and kept; null (and an
  // error line naming the file) when it is missing or bad.
  std::shared_ptr<const SceneDocument> LoadTemplate(const std::string& assetPath);
  // The template if it was already read, without touching the disk; null otherwise.
  std::shared_ptr<const SceneDocument> LoadedTemplate(const std::string& assetPath) const;
  // A new object from a template, named "<root>(Clone)": under the parent (keeping the template's
  // local pose unless worldPositionStays), or as a root of the active scene.
  Node* Instantiate(const SceneDocument& tpl, Node* parent = nullptr, bool worldPositionStays = false);
  // The same at a world position and rotation.
  Node* Instantiate(const SceneDocument& tpl, Vector3 position, Quaternion rotation, Node* parent = nullptr);

private:
  Node* Build(const SceneDocument& tpl, const SceneDocument::BuildOptions& options);
  void Advance();
  void Fail(SceneLoadOperation& op, const std::string& error);
  std::shared_ptr<const SceneDocument> ReadDocument(const std::string& assetPath, SceneDocument::Kind kind,
                                                    std::string& error);

  struct Unload {
    Ref<Scene> scene;
    std::shared_ptr<AsyncOperation> op;
    std::int64_t startFrame;
  };

  Engine& engine_;
  Assets& assets_;
  const ComponentRegistry& registry_;
  CurrentInstance<SceneLoader> current_{this};
  SubscriptionId hook_ = 0;
  std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
  std::vector<Unload> unloads_;
  std::map<std::string, std::shared_ptr<const SceneDocument>> templates_;
};

}  // namespace engine
