/*
 * Runs the frame loop and owns what it drives: scenes, nodes, components, routines, tasks and
 * timers. Step advances the clocks and then calls the stages in a fixed order, and work that a
 * stage creates or stops is mostly recorded in lists that later stages pick up. Hooks can change
 * those lists while they are being walked, so removal leaves holes or marks, iterating_ holds off
 * compaction, and Compact tidies up at the end of the frame. Destroyed objects are killed first
 * and buried, and their memory goes when FreeGraveyard runs. Component state passes through
 * RefreshHookState and Relist, which compare the wanted state with the recorded one and act on the
 * difference.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/EngineInternal.h"

namespace engine {
using detail::Guard;
using detail::GuardHook;

// Gives lines such as "Exception in Update of Door: bad index"; a null message leaves out the
// colon and the text after it.
void detail::LogHookException(const char* what, const std::string& who, const char* message) {
  std::string line = std::string("Exception in ") + what + " of " + who;
  if (message) line += std::string(": ") + message;
  Log::Error(line);
}
using detail::RoutineEntry;
using detail::TaskRecord;
using detail::WaitKind;

Engine::Engine(EngineOptions options)
    : options_(options),
      previous_(current_),
      impl_(std::make_unique<Impl>()),
      dispatcher_(std::make_shared<MainThreadDispatcher>()) {
  // Engines can nest: the new one becomes current, and the destructor hands back previous_ if this
  // one is still current then.
  current_ = this;
  Scene* first = CreateScene("Untitled");
  activeScene_ = first;
}

Engine::~Engine() {
  // Closing first drops queued posts and makes later ones return false, so other threads cannot
  // add work during the teardown.
  dispatcher_->Close();
  // Objects first (their hooks may still use routines or tasks), then the coroutine frames,
  // then the memory of everything destroyed.
  std::vector<Scene*> all = scenes_;
  if (keepAlive_) all.push_back(keepAlive_);
  // A destroy hook may create objects; a few passes catch those.
  for (int pass = 0; pass < 4; ++pass) {
    bool any = false;
    for (Scene* s : all) {
      // A copy, because destroying a root takes it out of roots_.
      std::vector<Node*> roots = s->roots_;
      for (Node* n : roots) DestroyNodeTree(n);
      any = any || !roots.empty();
    }
    if (!any) break;
  }
  // Destroying a frame runs its locals' destructors, which may start more; drain until quiet.
  for (int pass = 0; pass < 4 && (!impl_->routines.empty() || !impl_->tasks.empty()); ++pass) {
    // The list is swapped out first, so whatever the frames' destructors start lands in a fresh
    // list that the next pass handles.
    std::vector<detail::RoutineSlot> routines;
    routines.swap(impl_->routines);
    for (auto& s : routines) FinishRoutine(*s.entry);
    impl_->PlaceAll();
    routines.clear();
    std::vector<std::unique_ptr<TaskRecord>> tasks;
    tasks.swap(impl_->tasks);
    for (auto& t : tasks)
      if (!t->done && t->root) {
        t->done = true;
        t->root.destroy();
      }
  }
  impl_->timers.clear();
  for (Scene* s : all) {
    s->loaded_ = false;
    s->roots_.clear();
    Bury(s);
  }
  scenes_.clear();
  keepAlive_ = nullptr;
  activeScene_ = nullptr;
  impl_->startQueue.clear();
  impl_->destroyQueue.clear();
  impl_->delayed.clear();
  impl_->batch.clear();
  FreeGraveyard();
  if (current_ == this) current_ = previous_;
}

double Engine::RealNow() const {
  // The virtual clock advances by the dt given to Step, so real-time waits, tasks and timers
  // follow the caller's steps instead of the wall clock.
  if (options_.virtualClock) return realTime_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - impl_->clockStart).count();
}

// ---------------------------------------------------------------- frame loop

void Engine::Step() {
  if (options_.virtualClock) {
    Step(1.0f / 60.0f);
    return;
  }
  double now = RealNow();
  double dt = now - lastRealStep_;
  lastRealStep_ = now;
  Step(static_cast<float>(dt));
}

void Engine::Step(float dt) {
  // A hook that calls Step would restart the stages in the middle of their walks, so a nested call
  // is refused.
  if (inFrame_) {
    Log::Error("Engine::Step called from inside a frame; ignored");
    return;
  }
  if (dt < 0) dt = 0;
  inFrame_ = true;
  // 1. clocks
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  // Only game time is scaled: a dt of 0.02 at time scale 0.5 adds 0.01 to gameTime_ and 0.02 to
  // unscaledTime_. At scale 0 game time stands still and the fixed-step accumulator gains nothing.
  deltaTime_ = static_cast<double>(dt) * timeScale_;
  gameTime_ += deltaTime_;
  unscaledTime_ += dt;
  if (options_.virtualClock) realTime_ += dt;
  // 2. continuations
  RunContinuations();
  // 3. input
  RaiseHook(Stage::Input, dt);
  // 4. starts
  RunStarts();
  // 5. fixed steps
  fixedAccumulator_ += std::min(deltaTime_, static_cast<double>(options_.maximumDeltaTime));
  // The remainder carries over: with a step of 0.02 and 0.05 accumulated, two steps run and about
  // 0.01 stays for the next frame. The cap on the added time limits how many steps a long frame
  // can cause. A step of zero or less would loop forever, hence the first condition, and the small
  // tolerance keeps rounding from delaying a step that is due.
  const double fixed = options_.fixedDeltaTime;
  while (fixed > 0 && fixedAccumulator_ + 1e-9 >= fixed) {
    fixedAccumulator_ -= fixed;
    fixedTime_ += fixed;
    ++fixedSteps_;
    RaiseHook(Stage::Physics, options_.fixedDeltaTime);
    RunFixedStepRoutines();
  }
  // 6. updates
  RunUpdates(false);
  // 7. routines
  RunRoutines();
  // 8. late updates, tweens
  RunUpdates(true);
  RaiseHook(Stage::Tweens, DeltaTime());
  // 9. draw, end of frame, destroys, scene loads
  RaiseHook(Stage::Draw, dt);
  RunEndOfFrame();
  RunDeferredDestroys();
  RaiseHook(Stage::SceneLoad, dt);
  // Compaction comes before the memory is freed, and both come after the last stage, when the
  // walks of this frame are over.
  Compact();
  FreeGraveyard();
  inFrame_ = false;
}

void Engine::RaiseHook(Stage stage, float dt) {
  Event<float>& hook = hooks_[static_cast<int>(stage)];
  if (!hook.Empty()) Guard("frame stage hook", "engine", [&] { hook.Raise(dt); });
}

void Engine::RunStarts() {
  auto& q = impl_->startQueue;
  ++iterating_;
  // Walked by index with the size read again on each turn: a Start that enables or adds components
  // appends to the queue, and those start in this same pass.
  for (std::size_t i = 0; i < q.size(); ++i) {
    Component* c = q[i].Get();
    if (!c) continue;
    // Cleared before the check, so a component disabled since it was queued is passed over here
    // but can be queued again by its next OnEnable.
    c->queuedForStart_ = false;
    if (c->started_ || !c->hookEnabled_) continue;
    c->started_ = true;
    // started_ is a condition for being listed, so this puts the component into the walks, and its
    // first Update comes later in the same frame.
    Relist(c);
    GuardHook("Start", c, [c] { c->Start(); });
  }
  q.clear();
  --iterating_;
}

void Engine::RunUpdates(bool late) {
  ++iterating_;
  // The position is kept in the list itself, so that Add can shift it when a hook inserts an entry
  // at or before the running one.
  RunList& list = late ? lates_ : updates_;
  // Every listed component runs: Relist keeps the lists to exactly those.
  for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
    Component* c = list.entries[list.cursor].component;
    if (!c) continue;
    if (late)
      GuardHook("LateUpdate", c, [c] { c->LateUpdate(); });
    else
      GuardHook("Update", c, [c] { c->Update(); });
  }
  // Marks the walk as over; RunList::Compact refuses to work until then.
  list.cursor = RunList::kIdle;
  --iterating_;
}

void Engine::RunDeferredDestroys() {
  auto& d = impl_->delayed;
  if (!d.empty()) {
    // Delays are measured in game time, so they stretch with the time scale. An object that died
    // earlier in some other way leaves an empty reference, which is dropped here.
    std::vector<Impl::Delayed> due;
    for (auto it = d.begin(); it != d.end();) {
      if (!it->object) {
        it = d.erase(it);
      } else if (it->due <= gameTime_) {
        due.push_back(std::move(*it));
        it = d.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& x : due) impl_->destroyQueue.push_back(x.object);
  }
  auto& q = impl_->destroyQueue;
  // A destroy hook may queue further objects; reading the size on each turn destroys them in this
  // pass too.
  for (std::size_t i = 0; i < q.size(); ++i) {
    // Copied out of the queue, because the vector may reallocate while the hooks run.
    Ref<Object> r = q[i];
    if (Object* o = r.Get()) DestroyNow(o);
  }
  q.clear();
}

void Engine::Compact() {
  // Walks hold indices into these lists, so entries must not move until the outermost one has
  // ended.
  if (iterating_ > 0) return;
  // Holes cost the rare whole-list walks little; closing them walks the whole list.
  if (componentHoles_ > 0 && componentHoles_ * 8 >= components_.size()) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (Component* c = components_[i]) {
        // Unlist finds a component by slot_, so the number must follow each move.
        c->slot_ = w;
        components_[w++] = c;
      }
    }
    components_.resize(w);
    componentHoles_ = 0;
  }
  updates_.Compact();
  lates_.Compact();
  if (routinesFinished_) {
    routinesFinished_ = false;
    // Finished frames are destroyed only after the list is consistent again: their locals'
    // destructors may start new routines.
    auto& r = impl_->routines;
    auto live = std::stable_partition(r.begin(), r.end(), [this](const detail::RoutineSlot& s) {
      const bool gone = s.entry->finished && s.entry->running == 0;
      if (s.entry->finished && !gone) routinesFinished_ = true;  // still inside its step: next time
      return !gone;
    });
    std::vector<detail::RoutineSlot> dead(std::make_move_iterator(live), std::make_move_iterator(r.end()));
    r.erase(live, r.end());
    // Entries have moved up, and ArmWait and the stage lanes go by slot, so the numbers are
    // renewed before the waits are placed again.
    for (std::size_t i = 0; i < r.size(); ++i) r[i].entry->slot = i;
    impl_->PlaceAll();
    // This is where the coroutine frames die. A routine started by one of their destructors is
    // appended to a list whose slots are already right.
    dead.clear();
  }
  std::erase_if(impl_->tasks, [](const std::unique_ptr<TaskRecord>& t) { return t->done; });
  std::erase_if(impl_->timers, [](const detail::Timer& t) { return t.removed; });
}

void Engine::FreeGraveyard() {
  // Deleting may run destructors that bury more (rare); loop until empty.
  while (!impl_->graveyard.empty()) {
    // Swapped out first, so a destructor that calls Bury appends to an empty list and not to the
    // one being cleared.
    std::vector<std::unique_ptr<Object>> dead;
    dead.swap(impl_->graveyard);
    dead.clear();
  }
}

// Takes ownership. The object must already be out of the engine's lists, because the next
// FreeGraveyard deletes it.
void Engine::Bury(Object* object) { impl_->graveyard.emplace_back(object); }

// ---------------------------------------------------------------- application

void Engine::SetApplicationPaused(bool paused) {
  // Keeps compaction from shifting components under the index. The size is read on each turn, so
  // components added by a hook are told as well.
  ++iterating_;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i])
      GuardHook("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
  --iterating_;
  Compact();
}

void Engine::Quit() {
  // Records the request and tells the components; nothing is destroyed here.
  quitRequested_ = true;
  ++iterating_;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]) GuardHook("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
  --iterating_;
  Compact();
}

// ---------------------------------------------------------------- components

void Engine::RunList::Add(Component* c) {
  // Entries stay sorted by creation order, which makes the binary search possible and puts a
  // re-enabled component back in its old place.
  auto at = std::lower_bound(entries.begin(), entries.end(), c->order_,
                             [](const Entry& e, std::uint64_t order) { return e.order < order; });
  if (at != entries.end() && at->order == c->order_) {
    at->component = c;  // back into its own hole
    return;
  }
  // Take orders 3, 7, 9 with the walk at index 1, running 7. Adding 5 inserts at index 1 and
  // pushes 7 to index 2, so the cursor becomes 2. Adding 8 instead goes to index 2, and the walk
  // reaches it next.
  const std::size_t index = static_cast<std::size_t>(at - entries.begin());
  entries.insert(at, {c->order_, c});
  // Ahead of the walk's position: reached this walk. Behind it: the walk stays on its entry.
  if (cursor != kIdle && index <= cursor) ++cursor;
}

void Engine::RunList::Remove(const Component* c) {
  auto at = std::lower_bound(entries.begin(), entries.end(), c->order_,
                             [](const Entry& e, std::uint64_t order) { return e.order < order; });
  if (at != entries.end() && at->component == c) {
    // Leaves a hole instead of erasing, so that a running walk keeps its indices and Add can
    // refill the place.
    at->component = nullptr;
    holes = true;
  }
}

void Engine::RunList::Compact() {
  if (!holes || cursor != kIdle) return;
  std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
  holes = false;
}

void Engine::RegisterComponent(Component* c) {
  c->slot_ = components_.size();
  // Orders are handed out once and not reused, unlike slot_, which changes when the list is
  // compacted.
  c->order_ = nextOrder_++;
  components_.push_back(c);
  // Per dynamic type; the map's nodes stay put, so components keep a pointer to their entry.
  static std::unordered_map<std::type_index, detail::TypeFacts> facts;
  // typeid gives the real type only after the most derived constructor has finished, so
  // registration must come after construction.
  c->type_ = &facts[std::type_index(typeid(*c))];
}

void Engine::Relist(Component* c) {
  // The one rule for being walked: alive, started and with OnEnable delivered. Call this after a
  // change to any of these, to the idle flag or to the type's facts. The inUpdates_ and inLates_
  // flags tell what is listed now, so a call without a change costs no search.
  const bool runs = c->IsAlive() && c->started_ && c->hookEnabled_;
  const bool update = runs && c->type_->update && !c->updateIdle_, late = runs && c->type_->lateUpdate;
  if (update != c->inUpdates_) {
    c->inUpdates_ = update;
    update ? updates_.Add(c) : updates_.Remove(c);
  }
  if (late != c->inLates_) {
    c->inLates_ = late;
    late ? lates_.Add(c) : lates_.Remove(c);
  }
}

// Called when a base hook has shown that a type does not override it. The facts only turn from
// true to false, so Relist can just remove here, which leaves holes and keeps the indices of both
// loops valid.
void Engine::RelistType(const detail::TypeFacts* type) {
  for (RunList* list : {&updates_, &lates_})
    for (std::size_t i = 0; i < list->entries.size(); ++i)
      if (Component* c = list->entries[i].component; c && c->type_ == type) Relist(c);
}

void Engine::Unlist(Component* c) {
  // Must run while slot_ is still right; the hole is counted so that Compact knows when a pass is
  // worthwhile.
  components_[c->slot_] = nullptr;
  if (c->inUpdates_) updates_.Remove(c);
  if (c->inLates_) lates_.Remove(c);
  c->inUpdates_ = c->inLates_ = false;
  ++componentHoles_;
}

void Engine::AfterAdd(Component* c) {
  CallAwake(c);
  // Awake may have destroyed the component, in which case OnEnable must not follow.
  if (c->IsAlive()) RefreshHookState(c);
}

void Engine::CallAwake(Component* c) {
  if (c->awoken_ || !c->IsAlive()) return;
  // Set before the hook, so a nested call from inside Awake does not deliver it a second time.
  c->awoken_ = true;
  GuardHook("Awake", c, [c] { c->Awake(); });
}

void Engine::RefreshHookState(Component* c) {
  if (!c->IsAlive()) return;
  // destroying_ counts as inactive, which is how the destroy paths get OnDisable delivered: they
  // set the flag and call this method.
  bool want = c->awoken_ && !c->destroying_ && c->enabled_ && c->node_ && c->node_->activeInHierarchy_;
  if (want && !c->hookEnabled_) {
    // The flag changes before the hook runs. If OnEnable calls SetEnabled(false), the nested call
    // sees an enabled component and delivers OnDisable at once, and the pair stays matched.
    c->hookEnabled_ = true;
    if (!c->started_ && !c->queuedForStart_) {
      // Switching off and on again before the first Start must not queue the component twice.
      c->queuedForStart_ = true;
      impl_->startQueue.emplace_back(c);
    }
    Relist(c);
    GuardHook("OnEnable", c, [c] { c->OnEnable(); });
  } else if (!want && c->hookEnabled_) {
    c->hookEnabled_ = false;
    Relist(c);
    GuardHook("OnDisable", c, [c] { c->OnDisable(); });
  }
}

// While a batch is open, components wait in impl_->batch; scopes may nest, and the outermost one
// to close delivers Awake and OnEnable for them.
Engine::AwakeBatch::AwakeBatch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }

Engine::AwakeBatch::~AwakeBatch() {
  if (--engine_.batchDepth_ > 0) return;
  std::vector<Ref<Component>> pending;
  // Taken out before the hooks run, because an Awake may open a batch of its own and fill the list
  // again.
  pending.swap(engine_.impl_->batch);
  for (auto& r : pending)
    if (Component* c = r.Get()) engine_.AfterAdd(c);
}

// Activity of n's subtree may have changed: deliver enable/disable hooks, stop routines of what went
// inactive.
void Engine::OnHierarchyActivityChanged(Node* n) {
  // Most calls change nothing: then no subtree below changes either.
  const bool want = n->activeSelf_ && (!n->parent_ || n->parent_->activeInHierarchy_);
  if (want == n->activeInHierarchy_) return;
  // Done in two phases: the flags of the whole subtree are set first, then the hooks run, so a
  // hook sees the final activity of its relatives. References are kept because a hook may destroy
  // nodes further down the list.
  std::vector<Ref<Node>> changed;
  std::vector<Node*> stack{n};
  while (!stack.empty()) {
    Node* x = stack.back();
    stack.pop_back();
    bool want = x->activeSelf_ && (!x->parent_ || x->parent_->activeInHierarchy_);
    if (want == x->activeInHierarchy_) continue;  // its subtree is unchanged too
    x->activeInHierarchy_ = want;
    changed.emplace_back(x);
    // Pushed in reverse, so the stack gives the children back in their own order.
    for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
  }
  for (auto& r : changed) {
    Node* x = r.Get();
    if (!x || x->destroying_) continue;
    // A copy, since hooks may add or remove components of this node.
    std::vector<Ref<Component>> comps(x->components_.begin(), x->components_.end());
    for (auto& cr : comps) {
      Component* c = cr.Get();
      if (!c) continue;
      // The flag is read afresh, because an earlier hook may have switched the node back on.
      // Routines end before OnDisable is delivered.
      if (!x->activeInHierarchy_) StopRoutinesOf(c);
      RefreshHookState(c);
    }
  }
}

// ---------------------------------------------------------------- destroy

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->IsAlive()) return;
  // A delayed request does not set destroyPending_, so a later call without delay can still
  // destroy the object sooner.
  if (delaySeconds > 0) {
    impl_->delayed.push_back({Ref<Object>(object), gameTime_ + delaySeconds});
    return;
  }
  if (object->destroyPending_) return;
  // Repeated calls queue the object once. It stays alive and usable until the destroy stage at the
  // end of the frame.
  object->destroyPending_ = true;
  impl_->destroyQueue.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  DestroyNow(object);
}

void Engine::DestroyNow(Object* object) {
  // Destroying a node takes its subtree along, and destroying a scene unloads it; an object of
  // some other kind is left as it is.
  if (auto* n = dynamic_cast<Node*>(object))
    DestroyNodeTree(n);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(c);
  else if (auto* s = dynamic_cast<Scene*>(object))
    UnloadScene(s);
}

void Engine::DestroyComponentNow(Component* c) {
  if (!c->IsAlive() || c->destroying_) return;
  // Set first: it stops a nested destroy of the same component and makes RefreshHookState deliver
  // OnDisable.
  c->destroying_ = true;
  StopRoutinesOf(c);
  RefreshHookState(c);
  if (c->awoken_) GuardHook("OnDestroy", c, [c] { c->OnDestroy(); });
  StopRoutinesOf(c);  // the hooks may have started new ones
  if (Node* n = c->node_) std::erase(n->components_, c);
  Unlist(c);
  c->Kill();
  // Cleared after the hooks, so OnDisable and OnDestroy can still reach the node.
  c->node_ = nullptr;
  Bury(c);
}

namespace {
void CollectTree(Node* n, std::vector<Node*>& out) {
  // Parents come before their children, which also sets the order of the destroy hooks.
  out.push_back(n);
  for (Node* c : n->Children()) CollectTree(c, out);
}
}  // namespace

void Engine::DestroyNodeTree(Node* n) {
  if (!n->IsAlive() || n->destroying_) return;
  std::vector<Node*> tree;
  CollectTree(n, tree);
  // Fixed from here: no reparenting into or out of it, no new components.
  for (Node* x : tree) {
    x->destroying_ = true;
    for (Component* c : x->components_) c->destroying_ = true;
  }
  // The components are gathered in one list so that the steps run across the whole tree: OnDisable
  // for all of them, then OnDestroy, and only then are they killed. A hook can therefore still
  // reach the other components of the tree.
  std::vector<Component*> comps;
  for (Node* x : tree) comps.insert(comps.end(), x->components_.begin(), x->components_.end());
  for (Component* c : comps) {
    StopRoutinesOf(c);
    RefreshHookState(c);
  }
  for (Component* c : comps)
    if (c->awoken_) GuardHook("OnDestroy", c, [c] { c->OnDestroy(); });
  for (Component* c : comps) StopRoutinesOf(c);
  // Detach the subtree's top.
  if (n->parent_)
    std::erase(n->parent_->children_, n);
  else if (n->scene_)
    n->scene_->RemoveRoot(n);
  n->parent_ = nullptr;
  for (Component* c : comps) {
    Unlist(c);
    c->Kill();
    c->node_ = nullptr;
    Bury(c);
  }
  // Children and components are dropped along with their node, so no dead node keeps pointers to
  // objects about to be freed.
  for (Node* x : tree) {
    x->components_.clear();
    x->children_.clear();
    x->Kill();
    Bury(x);
  }
}

// ---------------------------------------------------------------- scenes and objects

Scene* Engine::CreateScene(std::string name, std::string path) {
  // The engine owns the scene through this raw pointer until Bury hands it to the graveyard.
  Scene* s = new Scene(this, std::move(name), std::move(path));
  scenes_.push_back(s);
  if (!activeScene_) activeScene_ = s;
  return s;
}

bool Engine::SetActiveScene(Scene* scene) {
  // The keep-alive scene cannot be made active, so new nodes do not land there by default.
  if (!scene || !scene->IsAlive() || !scene->loaded_ || scene->keepAlive_) return false;
  activeScene_ = scene;
  return true;
}

Scene* Engine::FindScene(std::string_view nameOrPath) const {
  for (Scene* s : scenes_)
    if (s->name_ == nameOrPath || (!s->path_.empty() && s->path_ == nameOrPath)) return s;
  return nullptr;
}

bool Engine::UnloadScene(Scene* scene) {
  if (!scene || !scene->IsAlive() || scene->keepAlive_ || !scene->loaded_) return false;
  // Cleared before the nodes go, so a destroy hook that unloads this scene again or moves a node
  // into it is refused.
  scene->loaded_ = false;
  std::vector<Node*> roots = scene->roots_;
  for (Node* n : roots) DestroyNodeTree(n);
  std::erase(scenes_, scene);
  // The first remaining scene takes over; after the last one activeScene_ is null until
  // CreateScene fills it.
  if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front();
  scene->roots_.clear();
  scene->Kill();
  Bury(scene);
  return true;
}

void Engine::SwitchTo(Scene* scene) {
  // Collected first, because UnloadScene erases from scenes_. The keep-alive scene is not in that
  // list and so survives the switch.
  std::vector<Scene*> others;
  for (Scene* s : scenes_)
    if (s != scene) others.push_back(s);
  for (Scene* s : others) UnloadScene(s);
  // Comes last, since unloading may have made another scene active in the meantime.
  SetActiveScene(scene);
}

Scene* Engine::KeepAliveScene() {
  if (!keepAlive_) {
    // Made on first use and kept out of scenes_, so FindScene does not find it; walks that need it
    // add it by hand.
    keepAlive_ = new Scene(this, "DontDestroyOnLoad", "");
    keepAlive_->keepAlive_ = true;
  }
  return keepAlive_;
}

void Engine::DontDestroyOnLoad(Node* node) {
  if (!node || !node->IsAlive()) return;
  if (node->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  MoveToScene(node, KeepAliveScene());
}

// Each node stores its scene, so moving a root means updating its whole subtree.
void Engine::NoteSceneRoot(Node* n, Scene* s) {
  std::vector<Node*> stack{n};
  while (!stack.empty()) {
    Node* x = stack.back();
    stack.pop_back();
    x->scene_ = s;
    for (Node* c : x->children_) stack.push_back(c);
  }
}

bool Engine::MoveToScene(Node* node, Scene* scene) {
  if (!node || !node->IsAlive() || node->parent_ || node->destroying_) return false;
  if (!scene || !scene->IsAlive() || !scene->loaded_ || scene->engine_ != this) return false;
  // Already there: success, and its place among the roots does not change.
  if (node->scene_ == scene) return true;
  if (node->scene_) node->scene_->RemoveRoot(node);
  scene->roots_.push_back(node);
  NoteSceneRoot(node, scene);
  return true;
}

Node* Engine::CreateNode(std::string name, Scene* scene) {
  // A missing, dead or unloaded scene falls back to the active one, and a new scene is created
  // when there is none.
  if (!scene) scene = activeScene_;
  if (!scene || !scene->IsAlive() || !scene->loaded_)
    scene = activeScene_ ? activeScene_ : CreateScene("Untitled");
  Node* n = new Node(this, std::move(name));
  n->scene_ = scene;
  scene->roots_.push_back(n);
  return n;
}

void Engine::ForEachNode(const std::function<void(Node*)>& fn) const {
  std::vector<Node*> stack;
  auto walk = [&](Scene* s) {
    // Roots and children are pushed in reverse, which gives a depth-first walk with parents first
    // and siblings in order. Children are read after fn returns, so nodes that fn adds under x are
    // visited too.
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      Node* x = stack.back();
      stack.pop_back();
      fn(x);
      for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
    }
  };
  for (Scene* s : scenes_) walk(s);
  if (keepAlive_) walk(keepAlive_);
}

namespace {
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    // Empty pieces are skipped: "/a//b/" gives "a" and "b". The pieces are views into path and
    // must not outlive it.
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}
}  // namespace

Node* Engine::Find(std::string_view nameOrPath) const {
  // A plain name takes the first active match in walk order. An inactive node is dropped together
  // with its subtree, which cannot hold active nodes.
  if (nameOrPath.find('/') == std::string_view::npos) {
    Node* found = nullptr;
    std::vector<Node*> stack;
    auto walk = [&](Scene* s) {
      for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
      while (!stack.empty() && !found) {
        Node* x = stack.back();
        stack.pop_back();
        if (!x->activeInHierarchy_) continue;
        if (x->name_ == nameOrPath) found = x;
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
      }
      stack.clear();
    };
    for (Scene* s : scenes_)
      if (!found) walk(s);
    if (!found && keepAlive_) walk(keepAlive_);
    return found;
  }
  // The name contains a slash here, so it is not empty and front() is valid.
  bool anchored = nameOrPath.front() == '/';
  std::vector<std::string_view> parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  Node* found = nullptr;
  ForEachNode([&](Node* x) {
    // Matching starts at the last part and climbs. For "a/b/c" a node named c is a candidate, then
    // its parent must be b and the parent of that a. ForEachNode cannot stop early, so later calls
    // return at once after a match.
    if (found || !x->activeInHierarchy_ || x->name_ != parts.back()) return;
    const Node* cur = x;
    for (std::size_t i = parts.size() - 1; i-- > 0;) {
      cur = cur->parent_;
      if (!cur || cur->name_ != parts[i]) return;
    }
    // A leading slash demands that the first part is a root; without it the path may begin at any
    // depth.
    if (anchored && cur->parent_) return;
    found = x;
  });
  return found;
}

// ---------------------------------------------------------------- routines

Coroutine Engine::StartCoroutine(Component* owner, std::shared_ptr<IEnumerator> routine) {
  if (!routine) return {};
  if (owner) {
    if (!owner->IsAlive() || owner->destroying_ || !owner->node_) return {};
    if (!owner->node_->activeInHierarchy_) {
      Log::Error("Coroutine couldn't be started because the game object '" + owner->Name() +
                 "' is inactive!");
      return {};
    }
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = owner;
  // Keeps a routine without an owner apart from one whose owner has died, as the reference is
  // empty in both cases.
  entry->owned = owner != nullptr;
  return LaunchRoutine(std::move(entry), std::move(routine));
}

Coroutine Engine::StartCoroutine(std::weak_ptr<const void> owner, std::shared_ptr<IEnumerator> routine) {
  if (!routine || owner.expired()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->sharedOwner = std::move(owner);
  entry->sharedOwned = true;
  return LaunchRoutine(std::move(entry), std::move(routine));
}

Coroutine Engine::LaunchRoutine(std::unique_ptr<RoutineEntry> entry, std::shared_ptr<IEnumerator> routine) {
  RoutineEntry* e = entry.get();
  Component* owner = e->owner.Get();
  e->stack.push_back(std::move(routine));
  e->status = std::make_shared<detail::RoutineStatus>();
  e->status->entry = e;
  e->slot = impl_->routines.size();
  // Minus infinity means the walk does not skip this slot; ArmWait sets the real value at the
  // first wait.
  impl_->routines.push_back({-std::numeric_limits<double>::infinity(), std::move(entry)});
  impl_->endOfFrame.Resize(impl_->routines.size());
  impl_->fixedStep.Resize(impl_->routines.size());
  if (owner) owner->routines_.push_back(e);
  ++liveRoutines_;
  // Made before the routine runs, so one that ends during this first advance returns a handle that
  // is already done.
  Coroutine handle(e->status);
  AdvanceRoutine(*e);
  return handle;
}

void Engine::StopCoroutine(const Coroutine& routine) {
  // A finished routine has cleared its status entry, so stopping it again does nothing.
  if (routine && routine.Status()->entry) FinishRoutine(*routine.Status()->entry);
}

bool Engine::IsRoutineOf(const RoutineEntry* e, const std::shared_ptr<IEnumerator>& en) const {
  // The bottom of the stack is the enumerator the routine was started with; nested ones above it
  // do not count.
  return !e->finished && !e->stack.empty() && e->stack.front() == en;
}

void Engine::StopRoutinesOf(Component* c) {
  std::vector<RoutineEntry*> entries;
  // Swapped out first, because FinishRoutine erases from the owner's list and would disturb the
  // loop.
  entries.swap(c->routines_);
  for (RoutineEntry* e : entries) FinishRoutine(*e);
}

void Engine::FinishRoutine(RoutineEntry& e) {
  if (e.finished) return;
  // Marks the routine without destroying its frame, so a routine may stop itself while its own
  // MoveNext is on the call stack. Compact removes it later.
  e.finished = true;
  routinesFinished_ = true;
  impl_->Unplace(e);
  // Routines waiting on this one look at done, and clearing entry cuts the handles off from memory
  // that Compact will free.
  e.status->done = true;
  e.status->entry = nullptr;
  if (Component* c = e.owner.Get()) std::erase(c->routines_, &e);
  e.predicate.reset();
  e.op.reset();
  e.waitFor.reset();
  --liveRoutines_;
}

// Advances the routine until it waits or ends; a nested enumerator runs at once and its parent
// continues as soon as it ends. Returns whether it still runs.
bool Engine::AdvanceRoutine(RoutineEntry& e) {
  while (!e.finished) {
    // The stack only changes below, so the pointer stays valid across MoveNext.
    IEnumerator* top = e.stack.back().get();
    bool more = false;
    YieldValue v;
    // While this is above zero Compact keeps the frame and the walks do not enter the routine
    // again.
    ++e.running;
    try {
      more = top->MoveNext();
      if (more && !e.finished) v = top->Current();
    } catch (const std::exception& ex) {
      --e.running;
      Log::Error(std::string("Exception in routine of ") +
                 (e.owner ? e.owner->Name() : std::string("(none)")) + ": " + ex.what());
      FinishRoutine(e);
      return false;
    } catch (...) {
      --e.running;
      Log::Error("Exception in routine");
      FinishRoutine(e);
      return false;
    }
    --e.running;
    // The step may have stopped its own routine; then the yielded value is ignored.
    if (e.finished) return false;
    if (!more) {
      // If the stack is outer, inner and inner ends, outer goes on in this same call without
      // losing a frame.
      e.stack.pop_back();
      if (e.stack.empty()) {
        FinishRoutine(e);
        return false;
      }
      continue;
    }
    if (auto* nested = std::get_if<std::shared_ptr<IEnumerator>>(&v); nested && *nested) {
      e.stack.push_back(std::move(*nested));
      continue;
    }
    ArmWait(e, std::move(v));
    return true;
  }
  return false;
}

bool Engine::ArmWait(RoutineEntry& e, YieldValue&& v) {
  e.frame = frameCount_;
  e.armSerial = impl_->serial;
  // The fallback: an empty predicate, operation or handle, or a value not listed below, waits one
  // frame.
  e.kind = WaitKind::NextFrame;
  std::visit(
      [&](auto&& w) {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
          e.kind = WaitKind::EndOfFrame;
          endOfFrameWaits_ = true;
        } else if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
          e.kind = WaitKind::FixedStep;
          e.fixedArm = fixedSteps_;
          fixedStepWaits_ = true;
        } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
          e.kind = WaitKind::GameTime;
          e.until = gameTime_ + w.seconds;
        } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
          e.kind = WaitKind::RealTime;
          e.until = RealNow() + w.seconds;
        } else if constexpr (std::is_same_v<W, WaitUntil> || std::is_same_v<W, WaitWhile>) {
          if (w.predicate && *w.predicate) {
            e.kind = std::is_same_v<W, WaitUntil> ? WaitKind::Until : WaitKind::While;
            e.predicate = std::move(w.predicate);
          }
        } else if constexpr (std::is_same_v<W, AsyncOperationPtr>) {
          if (w) {
            e.kind = WaitKind::Operation;
            e.op = std::move(w);
          }
        } else if constexpr (std::is_same_v<W, Coroutine>) {
          if (w) {
            e.kind = WaitKind::Routine;
            e.waitFor = w.Status();
          }
        }
      },
      v);
  auto& r = impl_->routines;
  // During the engine's teardown the slots are swapped out, so the entry may no longer be where
  // slot says.
  if (e.slot < r.size() && r[e.slot].entry.get() == &e) {
    // Lets RunRoutines pass over a waiting routine without touching its entry. Stage waits get
    // infinity, as another walk resumes them, and game-time waits get their due time. With a
    // shared owner the slot is still visited each frame, so the end of that owner is noticed
    // before the wait is over.
    double& skip = r[e.slot].skipUntil;
    if (e.kind == WaitKind::EndOfFrame || e.kind == WaitKind::FixedStep)
      skip = std::numeric_limits<double>::infinity();
    else if (e.kind == WaitKind::GameTime && !e.sharedOwned)
      skip = e.until;
    else
      skip = -std::numeric_limits<double>::infinity();
  }
  impl_->Place(e);
  return true;
}

// Inlined into the frame's walk, which asks it of every waiting routine.
[[gnu::always_inline]] inline bool Engine::WaitOver(RoutineEntry& e) const {
  // A wait lasts at least until the next frame: zero seconds armed in frame 10 ends in frame 11.
  if (e.frame >= frameCount_) return false;
  switch (e.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::EndOfFrame:
    case WaitKind::FixedStep:
      return false;
    case WaitKind::GameTime:
      return gameTime_ >= e.until;
    case WaitKind::RealTime:
      return RealNow() >= e.until;
    case WaitKind::Until:
      return (*e.predicate)();
    case WaitKind::While:
      return !(*e.predicate)();
    case WaitKind::Operation:
      return e.op->IsDone();
    case WaitKind::Routine:
      return e.waitFor->done;
  }
  return true;
}

void Engine::RunRoutines() {
  ++iterating_;
  auto& r = impl_->routines;
  // Fixed at the start: routines launched during the walk have already run to their first wait and
  // are not looked at until the next frame.
  const std::size_t n = r.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (gameTime_ < r[i].skipUntil) continue;
    // The slot vector may grow during AdvanceRoutine, but the entry sits behind its own pointer
    // and stays put.
    RoutineEntry& e = *r[i].entry;
    if (e.finished || e.running || e.kind == WaitKind::EndOfFrame || e.kind == WaitKind::FixedStep) continue;
    if (e.OwnerGone()) {
      FinishRoutine(e);
      continue;
    }
    bool over = false;
    try {
      over = WaitOver(e);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Exception in routine wait condition: ") + ex.what());
      FinishRoutine(e);
      continue;
    }
    if (over) AdvanceRoutine(e);
  }
  --iterating_;
}

void Engine::RunEndOfFrame() {
  // Waits armed during the frame carry the old serial, say 7, and this pass is 8, so they resume.
  // One that waits again inside the pass is armed with 8 and stays for the next frame.
  const std::uint64_t pass = ++impl_->serial;
  if (!endOfFrameWaits_) return;
  ResumeStageWaits(WaitKind::EndOfFrame, &RoutineEntry::armSerial, pass, endOfFrameWaits_);
}

// Resumes the routines that waited for a physics step before this one; those that wait again wait
// for the next step.
void Engine::RunFixedStepRoutines() {
  if (!fixedStepWaits_) return;
  ResumeStageWaits(WaitKind::FixedStep, &RoutineEntry::fixedArm, fixedSteps_, fixedStepWaits_);
}

// Resumes the routines waiting for this stage whose wait was armed before `pass`; those armed since,
// or running, wait on and keep `pending` set.
void Engine::ResumeStageWaits(WaitKind kind, std::uint64_t RoutineEntry::*armed, std::uint64_t pass, bool& pending) {
  pending = false;  // set again by every wait armed or left waiting below
  ++iterating_;
  auto& r = impl_->routines;
  const detail::SlotBits& lane = kind == WaitKind::EndOfFrame ? impl_->endOfFrame : impl_->fixedStep;
  const std::size_t n = r.size();
  // The lane leads straight to the slots that wait for this stage, so the others cost nothing;
  // slots added during the pass lie beyond n.
  for (std::size_t i = lane.Next(0, n); i < n; i = lane.Next(i + 1, n)) {
    RoutineEntry& e = *r[i].entry;
    if (e.finished || e.kind != kind) continue;
    if (e.running || e.*armed >= pass) {
      pending = true;
      continue;
    }
    if (e.OwnerGone()) {
      FinishRoutine(e);
      continue;
    }
    AdvanceRoutine(e);
  }
  --iterating_;
}

// ---------------------------------------------------------------- tasks, timers, posts

void Task::WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  // The suspended coroutine is stored apart from the record's root: this handle is resumed, while
  // the root tells when the task is over and is the one destroyed.
  record->resume = h;
  record->waiting = true;
  record->kind = kind;
  record->op = std::move(op);
  record->due = record->engine->RealNow() + seconds;
  record->frame = record->engine->frameCount_;
}

void Engine::StartTask(Task task, Object* owner) {
  auto rec = std::make_unique<TaskRecord>();
  rec->owner = owner;
  rec->owned = owner != nullptr;
  LaunchTask(std::move(rec), std::move(task));
}

void Engine::StartTask(Task task, std::weak_ptr<const void> owner) {
  auto rec = std::make_unique<TaskRecord>();
  rec->sharedOwner = std::move(owner);
  rec->sharedOwned = true;
  LaunchTask(std::move(rec), std::move(task));
}

void Engine::LaunchTask(std::unique_ptr<TaskRecord> rec, Task task) {
  if (!task.Valid()) return;
  TaskRecord* r = rec.get();
  r->engine = this;
  r->root = task.Release();
  r->root.promise().record = r;
  r->resume = r->root;
  // Stored before it runs, so that the record has an owner while the task may start others; the
  // pointer r survives growth of the vector.
  impl_->tasks.push_back(std::move(rec));
  // With its owner already gone, the task is destroyed without being resumed.
  if (r->OwnerGone()) {
    r->done = true;
    r->root.destroy();
    return;
  }
  ResumeTask(*r);
}

void Engine::ResumeTask(TaskRecord& r) {
  // Cleared before resuming; if the task waits again, await_suspend sets it anew.
  r.waiting = false;
  r.op.reset();
  r.resume.resume();
  if (r.root.done()) {
    // The error lives in the promise, so it is taken and logged before the frame is destroyed.
    if (auto error = r.root.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in task: ") + ex.what());
      } catch (...) {
        Log::Error("Exception in task");
      }
    }
    r.done = true;
    r.root.destroy();
  }
}

std::size_t Engine::TaskCount() const {
  std::size_t n = 0;
  for (auto& t : impl_->tasks)
    if (!t->done) ++n;
  return n;
}

TimerId Engine::AddTimer(float intervalSeconds, std::function<void()> fn, Object* owner) {
  // Ids come from a counter, and 0 reports that no timer was made.
  if (!fn) return 0;
  double interval = intervalSeconds > 0 ? intervalSeconds : 0;
  TimerId id = impl_->nextTimer++;
  impl_->timers.push_back(
      {id, interval, RealNow() + interval, std::move(fn), Ref<Object>(owner), owner != nullptr, false});
  return id;
}

void Engine::RemoveTimer(TimerId id) {
  // Only marked, so a timer may remove itself or another one while the timers are being walked.
  for (auto& t : impl_->timers)
    if (t.id == id) t.removed = true;
}

void Engine::RunContinuations() {
  ++iterating_;
  dispatcher_->Drain([](const std::function<void()>& fn) { Guard("main-thread post", "engine", fn); });
  auto& tasks = impl_->tasks;
  // Tasks started by the posts above are included; those started by a task resumed below wait for
  // the next frame.
  const std::size_t n = tasks.size();
  for (std::size_t i = 0; i < n; ++i) {
    TaskRecord& r = *tasks[i];
    if (r.done || !r.waiting) continue;
    if (r.OwnerGone()) {
      r.done = true;
      r.root.destroy();  // cancelled: never resumed
      continue;
    }
    bool due = false;
    switch (r.kind) {
      case 0:
        due = RealNow() >= r.due;
        break;
      case 1:
        due = !r.op || r.op->IsDone();
        break;
      default:
        // Resumes in a later frame than the one in which the task suspended.
        due = frameCount_ > r.frame;
        break;
    }
    if (due) ResumeTask(r);
  }
  auto& timers = impl_->timers;
  const std::size_t m = timers.size();
  for (std::size_t i = 0; i < m; ++i) {
    detail::Timer& t = timers[i];
    if (t.removed) continue;
    // An owned timer dies with its owner, while one created without an owner runs on until it is
    // removed.
    if (t.owned && !t.owner) {
      t.removed = true;
      continue;
    }
    double now = RealNow();
    if (now + 1e-9 < t.next) continue;
    t.next += t.interval;
    // Missed ticks are dropped, not caught up. With interval 1, next at 5 and now at 7.3, adding
    // once gives 6, which is past, so the next tick is set to 8.3. An interval of 0 fires once per
    // frame.
    if (t.next <= now) t.next = now + t.interval;
    std::function<void()> fn = t.fn;  // the vector may grow inside
    Guard("timer", "engine", fn);
  }
  --iterating_;
}

// ---------------------------------------------------------------- static access

namespace {
Engine* Cur() { return Engine::Current(); }
}  // namespace

float Time::UnscaledDeltaTime() { return Cur() ? Cur()->UnscaledDeltaTime() : 0.0f; }
float Time::UnscaledTime() { return Cur() ? Cur()->UnscaledTime() : 0.0f; }
float Time::RealtimeSinceStartup() { return Cur() ? Cur()->RealtimeSinceStartup() : 0.0f; }
float Time::FixedDeltaTime() { return Cur() ? Cur()->FixedDeltaTime() : 0.02f; }
std::int64_t Time::FrameCount() { return Cur() ? Cur()->FrameCount() : 0; }
float Time::TimeScale() { return Cur() ? Cur()->TimeScale() : 1.0f; }
void Time::SetTimeScale(float s) {
  if (Cur()) Cur()->SetTimeScale(s);
}

void Destroy(Object* object, float delaySeconds) {
  // Without a current engine the request is dropped and the object stays.
  if (Cur()) Cur()->Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
  if (Cur()) Cur()->DestroyImmediate(object);
}
void DontDestroyOnLoad(Node* node) {
  if (Cur()) Cur()->DontDestroyOnLoad(node);
}

}  // namespace engine
