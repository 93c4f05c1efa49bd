#pragma once
// The engine instance: scenes, objects, the frame loop and its clocks, routines, tasks and timers.
// Game code reaches the current instance through static helpers (Time, Node::Create, Destroy);
// the most recently constructed live engine is current.
//
// Step(dt) runs, in order:
//  1 clocks; 2 due continuations (tasks, timers, worker posts); 3 input hooks; 4 Start hooks;
//  5 fixed-step physics hooks (0.02 s steps), each followed by the routines waiting for it; 6 Update; 7 routines; 8 LateUpdate, tween hooks;
//  9 draw hooks, end-of-frame routines, deferred destroys, scene-load hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"

namespace engine {

namespace detail {
enum class WaitKind : unsigned char;
}

// Places in the frame where other subsystems plug in; each receives the frame's (or step's) delta.
enum class Stage {
  Input,      // 3: after continuations, before Start
  Physics,    // 5: once per fixed step, with the fixed step length
  Tweens,     // 8: after LateUpdate
  Draw,       // 9: before end-of-frame routines
  SceneLoad,  // 9: after deferred destroys
  Count
};

struct EngineOptions {
  // Virtual clocks advanced only by Step (deterministic runs, tests); else real time is read.
  bool virtualClock = true;
  float fixedDeltaTime = 0.02f;
  // Longest game-time span one frame may feed to the fixed steps.
  float maximumDeltaTime = 1.0f / 3.0f;
};

using TimerId = std::uint64_t;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; null when none exists.
  static Engine* Current() { return current_; }

  const EngineOptions& Options() const { return options_; }

  // --- frame loop
  void Step(float dt);
  // Real-clock mode: the frame time is the real time since the previous step.
  void Step();
  Event<float>& Hook(Stage stage) { return hooks_[static_cast<int>(stage)]; }
  bool InFrame() const { return inFrame_; }

  // --- clocks
  float DeltaTime() const { return static_cast<float>(deltaTime_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float GameTime() const { return static_cast<float>(gameTime_); }
  double GameTimeExact() const { return gameTime_; }
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  float RealtimeSinceStartup() const { return static_cast<float>(RealNow()); }
  double RealNow() const;
  float FixedDeltaTime() const { return options_.fixedDeltaTime; }
  float FixedTime() const { return static_cast<float>(fixedTime_); }
  std::int64_t FrameCount() const { return frameCount_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

  // --- application notifications to every component
  void SetApplicationPaused(bool paused);
  void Quit();  // OnApplicationQuit to every component
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // --- scenes
  // A new, empty, loaded scene (not active).
  Scene* CreateScene(std::string name, std::string path = {});
  Scene* ActiveScene() const { return activeScene_; }
  bool SetActiveScene(Scene* scene);
  // Loaded scenes in load order (the keep-alive container not included).
  const std::vector<Scene*>& Scenes() const { return scenes_; }
  Scene* FindScene(std::string_view nameOrPath) const;
  // Destroys every object of the scene at once and removes it. The keep-alive container cannot be unloaded.
  bool UnloadScene(Scene* scene);
  // Single mode: unloads every loaded scene but this one, which becomes active.
  void SwitchTo(Scene* scene);
  Scene* KeepAliveScene();
  // Keep-alive: moves a root object into the keep-alive container.
  void DontDestroyOnLoad(Node* node);
  // Moves a root object to another scene.
  bool MoveToScene(Node* node, Scene* scene);

  // --- objects
  // A new root object in the given scene (the active scene by default).
  Node* CreateNode(std::string name = "New Game Object", Scene* scene = nullptr);
  void Destroy(Object* object, float delaySeconds = 0);
  void DestroyImmediate(Object* object);
  // First active object with this name, or matching this "a/b/c" path ("/a/b" anchors at a root).
  Node* Find(std::string_view nameOrPath) const;
  // Components of live objects in creation order (only on active objects unless asked for).
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && (includeInactive || c->GetNode()->ActiveInHierarchy()))
        if (auto* t = Component::CastTo<T>(c)) out.push_back(t);
    return out;
  }
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && (includeInactive || c->GetNode()->ActiveInHierarchy()))
        if (auto* t = Component::CastTo<T>(c)) return t;
    return nullptr;
  }
  void ForEachNode(const std::function<void(Node*)>& fn) const;

  // Runs Awake/OnEnable of components added while it lives only when the outermost batch ends,
  // object by object, so a whole object tree (a scene or template file) is built before its hooks run.
  class AwakeBatch {
   public:
    explicit AwakeBatch(Engine& e);
    ~AwakeBatch();
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

   private:
    Engine& engine_;
  };

  // --- routines
  Coroutine StartCoroutine(Component* owner, std::shared_ptr<IEnumerator> routine);
  // A routine of something held in a shared_ptr (a UI view): stops once that expires.
  Coroutine StartCoroutine(std::weak_ptr<const void> owner, std::shared_ptr<IEnumerator> routine);
  void StopCoroutine(const Coroutine& routine);
  std::size_t RoutineCount() const { return liveRoutines_; }

  // --- tasks, timers, worker posts
  void StartTask(Task task, Object* owner = nullptr);
  // Owned by something held in a shared_ptr (a UI view): cancelled once it expires.
  void StartTask(Task task, std::weak_ptr<const void> owner);
  std::size_t TaskCount() const;
  // Calls fn every interval seconds of real time, in the continuation stage; stops with its owner.
  TimerId AddTimer(float intervalSeconds, std::function<void()> fn, Object* owner = nullptr);
  void RemoveTimer(TimerId id);
  // Thread-safe queue into the main thread; keep the shared pointer in worker threads.
  const std::shared_ptr<MainThreadDispatcher>& Dispatcher() const { return dispatcher_; }

 private:
  friend class Component;
  friend class Node;
  friend struct Task::WaitAwaiter;
  struct Impl;

  void RegisterComponent(Component* c);
  void AfterAdd(Component* c);
  void CallAwake(Component* c);
  void CallEnable(Component* c);
  void CallDisable(Component* c);
  void RefreshHookState(Component* c);
  void OnHierarchyActivityChanged(Node* n);
  void DestroyNow(Object* object);
  void DestroyNodeTree(Node* n);
  void DisableTree(Node* n);
  void DestroyComponentNow(Component* c);
  void Bury(Object* object);
  void StopRoutinesOf(Component* c);
  Coroutine LaunchRoutine(std::unique_ptr<detail::RoutineEntry> entry, std::shared_ptr<IEnumerator> routine);
  bool IsRoutineOf(const detail::RoutineEntry* e, const std::shared_ptr<IEnumerator>& en) const;
  void StopRoutine(detail::RoutineEntry* e) { FinishRoutine(*e); }
  void RaiseHook(Stage stage, float dt);
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  void RunEndOfFrame();
  void RunFixedStepRoutines();
  void ResumeStageWaits(detail::WaitKind kind, std::uint64_t detail::RoutineEntry::*armed, std::uint64_t pass,
                        bool& pending);
  void RunDeferredDestroys();
  void RunContinuations();
  void FreeGraveyard();
  void Compact();
  bool AdvanceRoutine(detail::RoutineEntry& e);
  bool ArmWait(detail::RoutineEntry& e, YieldValue&& v);
  bool WaitOver(detail::RoutineEntry& e) const;
  void FinishRoutine(detail::RoutineEntry& e);
  void ResumeTask(detail::TaskRecord& r);
  void LaunchTask(std::unique_ptr<detail::TaskRecord> rec, Task task);
  void NoteSceneRoot(Node* n, Scene* s);

  static inline Engine* current_ = nullptr;
  EngineOptions options_;
  Engine* previous_ = nullptr;
  std::unique_ptr<Impl> impl_;
  std::vector<Component*> components_;
  // The components whose Update / LateUpdate runs (started, enabled, on an active object, of a type
  // that may have the hook, for Update not idle), in creation order, and nothing else. Leaving leaves
  // a hole until the next compaction, so the walk's position stays put.
  struct RunList {
    struct Entry {
      std::uint64_t order;
      Component* component;
    };
    std::vector<Entry> entries;
    static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);
    std::size_t cursor = kIdle;  // the entry being walked
    bool holes = false;
    void Add(Component* c);
    void Remove(const Component* c);
    void Compact();
  };
  RunList updates_, lates_;
  std::uint64_t nextOrder_ = 0;
  // Puts c in or out of the walks to match its state.
  void Relist(Component* c);
  // Relists every listed component of a type that has just turned out to lack a hook.
  void RelistType(const detail::TypeFacts* type);
  void Unlist(Component* c);
  std::vector<Scene*> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keepAlive_ = nullptr;
  Event<float> hooks_[static_cast<int>(Stage::Count)];
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0, gameTime_ = 0, unscaledTime_ = 0, realTime_ = 0;
  double fixedTime_ = 0, fixedAccumulator_ = 0;
  double realStart_ = 0, lastRealStep_ = 0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1.0f;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  int iterating_ = 0;
  int batchDepth_ = 0;
  std::size_t componentHoles_ = 0;  // destroyed entries left in components_
  std::size_t liveRoutines_ = 0;
  bool routinesFinished_ = false;  // some routine finished since the list was last compacted
  bool endOfFrameWaits_ = false;   // some routine may wait for the end of the frame
  bool fixedStepWaits_ = false;    // some routine may wait for the next physics step
  std::uint64_t fixedSteps_ = 0;   // physics steps run so far
};

// Static access to the current engine's clocks, as game code reads them.
// The per-frame ones are inline: components read them every frame.
class Time {
 public:
  static float DeltaTime() {
    const Engine* e = Engine::Current();
    return e ? e->DeltaTime() : 0.0f;
  }
  static float UnscaledDeltaTime();
  static float GameTime() {  // seconds of game time since start-up
    const Engine* e = Engine::Current();
    return e ? e->GameTime() : 0.0f;
  }
  static float UnscaledTime();
  static float RealtimeSinceStartup();
  static float FixedDeltaTime();
  static std::int64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float s);
};

// Current-engine shorthands.
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Node* node);
template <typename T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0) {
  Destroy(ref.Get(), delaySeconds);
}
template <typename T>
void DestroyImmediate(const Ref<T>& ref) {
  DestroyImmediate(ref.Get());
}

}  // namespace engine
