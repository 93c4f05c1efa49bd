/*
 * Queues scene loads and unloads and carries them out from a callback on the engine's scene-load
 * stage, and builds templates into scenes on request. A load is an operation shared by the caller
 * and the queue: one pass of Advance reads and parses its file, a later pass builds the scene,
 * completes the operation and raises the event. The start frame stamped on queued work keeps a
 * pass from touching work queued in the same frame. Templates skip the queue: they are read at
 * once and kept by path, so later instances need no file access.
 */
#include "platform/scene/SceneLoader.h"

#include <filesystem>

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {
namespace {

// Progress of a load: reading, then built.
constexpr float kReadProgress = 0.5f;
// Reported while a parsed scene is held back because activation is not yet allowed.
constexpr float kWaitingActivation = 0.9f;

std::string SceneName(const std::string& assetPath) { return std::filesystem::path(assetPath).stem().string(); }

// Adds the extension unless the path already ends with it, so both spellings give the same scene
// path. The size test comes first because the subtraction would wrap on a path shorter than the
// extension.
std::string WithExtension(const std::string& assetPath, const char* ext) {
  std::string e = ext;
  if (assetPath.size() >= e.size() && assetPath.compare(assetPath.size() - e.size(), e.size(), e) == 0)
    return assetPath;
  return assetPath + e;
}

}  // namespace

SceneLoader::SceneLoader(Engine& engine, Assets& assets, const ComponentRegistry& registry)
    : engine_(engine), assets_(assets), registry_(registry) {
  // The callback holds a bare this, so the destructor has to unsubscribe it before the loader
  // goes.
  hook_ = engine_.Hook(Stage::SceneLoad).Subscribe([this](float) { Advance(); });
}

SceneLoader::~SceneLoader() {
  engine_.Hook(Stage::SceneLoad).Unsubscribe(hook_);
}

SceneLoader* SceneLoader::Current() { return CurrentInstance<SceneLoader>::Get(); }

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(const std::string& assetPath, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->path_ = assetPath;
  op->mode_ = mode;
  op->startFrame_ = engine_.FrameCount();
  loads_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  // Held as a Ref, so a scene destroyed before the stage runs reads as null there instead of
  // dangling.
  unloads_.push_back({Ref<Scene>(scene), op, engine_.FrameCount()});
  return op;
}

bool SceneLoader::SetActiveScene(Scene* scene) { return engine_.SetActiveScene(scene); }

std::shared_ptr<const SceneDocument> SceneLoader::ReadDocument(const std::string& assetPath, SceneDocument::Kind kind,
                                                               std::string& error) {
  AssetType type = kind == SceneDocument::Kind::Scene ? AssetType::Scene : AssetType::Template;
  const char* what = kind == SceneDocument::Kind::Scene ? "Scene" : "Template";
  std::string why;
  auto asset = assets_.Load(assetPath, type, &why);
  if (!asset) {
    error = std::string(what) + " " + assetPath + ": " + why;
    return nullptr;
  }
  // Parse reads the asset's text, so the release has to come after it; it happens whether or not
  // parsing succeeded.
  auto doc = SceneDocument::Parse(asset->Text(), assetPath, kind, registry_, error);
  assets_.Release(assetPath, type);  // the parsed document is what we keep
  return doc;
}

void SceneLoader::Fail(SceneLoadOperation& op, const std::string& error) {
  Log::Error(error);
  // The failure is recorded before Complete, so code that reacts to completion can already read
  // it.
  op.failed_ = true;
  op.error_ = error;
  op.Complete();
}

void SceneLoader::Advance() {
  std::int64_t frame = engine_.FrameCount();
  // Work started in this frame (or during this call) waits for a later frame.
  std::vector<std::shared_ptr<SceneLoadOperation>> loads = loads_;
  // Walks a copy, because a listener or a waking component may queue another load and so grow
  // loads_ under the loop.
  for (auto& op : loads) {
    if (op->startFrame_ >= frame || op->IsDone()) continue;
    if (op->step_ == 0) {
      std::string error;
      op->doc_ = ReadDocument(op->path_, SceneDocument::Kind::Scene, error);
      if (!op->doc_) {
        Fail(*op, error);
        continue;
      }
      op->step_ = 1;
      // Stamping the frame again puts the build in a later pass: a load requested in frame 10 is
      // read in 11 and built in 12 at the earliest.
      op->startFrame_ = frame;
      op->SetProgress(kReadProgress);
      continue;
    }
    // The parsed document stays in the operation while it waits, and the start frame is left
    // alone, so the build happens in the first pass that finds activation allowed.
    if (!op->AllowSceneActivation()) {
      op->SetProgress(kWaitingActivation);
      continue;
    }
    Scene* scene = engine_.CreateScene(SceneName(op->path_), WithExtension(op->path_, AssetExtension(AssetType::Scene)));
    if (op->mode_ == LoadSceneMode::Single)
      engine_.SwitchTo(scene);  // the old scenes go before the new objects wake
    else if (!engine_.ActiveScene())
      engine_.SetActiveScene(scene);
    op->doc_->Build(engine_, scene);
    // Set before Complete and SceneLoaded, so both find the scene in the operation.
    op->scene_ = scene;
    op->doc_.reset();
    op->step_ = 2;
    Log::Info("Scene loaded: " + op->path_);
    op->Complete();
    SceneLoaded.Raise(scene, op->mode_);
  }
  // Erases from the real queue, not the copy, so loads added during the loop and those still
  // waiting stay.
  std::erase_if(loads_, [](const auto& op) { return op->IsDone(); });

  std::vector<Unload> unloads;
  std::vector<Unload> later;
  // Splits off the due unloads and puts the queue back before any of them runs, so a request made
  // by a SceneUnloaded listener lands in the new queue.
  for (auto& u : unloads_) (u.startFrame < frame ? unloads : later).push_back(std::move(u));
  unloads_ = std::move(later);
  for (auto& u : unloads) {
    if (Scene* s = u.scene.Get()) {
      // Copied, because the event needs the name after the scene is unloaded.
      std::string name = s->Name();
      engine_.UnloadScene(s);
      SceneUnloaded.Raise(name);
    }
    // Completes even when the scene was already gone, so a waiting caller is not left hanging.
    u.op->Complete();
  }
}

std::shared_ptr<const SceneDocument> SceneLoader::LoadTemplate(const std::string& assetPath) {
  auto it = templates_.find(assetPath);
  if (it != templates_.end()) return it->second;
  std::string error;
  auto doc = ReadDocument(assetPath, SceneDocument::Kind::Template, error);
  // A failure is not stored, so the next call for this path tries the file again.
  if (!doc) {
    Log::Error(error);
    return nullptr;
  }
  templates_[assetPath] = doc;
  return doc;
}

std::shared_ptr<const SceneDocument> SceneLoader::LoadedTemplate(const std::string& assetPath) const {
  auto it = templates_.find(assetPath);
  return it != templates_.end() ? it->second : nullptr;
}

// A parent decides the scene; without one it is the active scene. Only the first root is returned,
// though the template may build several.
Node* SceneLoader::Build(const SceneDocument& tpl, const SceneDocument::BuildOptions& options) {
  Scene* scene = options.parent ? options.parent->GetScene() : engine_.ActiveScene();
  std::vector<Node*> roots = tpl.Build(engine_, scene, options);
  return roots.empty() ? nullptr : roots[0];
}

Node* SceneLoader::Instantiate(const SceneDocument& tpl, Node* parent, bool worldPositionStays) {
  SceneDocument::BuildOptions o;
  o.parent = parent;
  o.worldPositionStays = worldPositionStays;
  o.rootSuffix = "(Clone)";
  return Build(tpl, o);
}

Node* SceneLoader::Instantiate(const SceneDocument& tpl, Vector3 position, Quaternion rotation, Node* parent) {
  SceneDocument::BuildOptions o;
  o.parent = parent;
  o.placeRoots = true;
  o.position = position;
  o.rotation = rotation;
  o.rootSuffix = "(Clone)";
  return Build(tpl, o);
}

}  // namespace engine
