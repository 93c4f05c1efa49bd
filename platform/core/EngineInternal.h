#pragma once
// Engine bookkeeping shared by the engine's own sources; not for game code.
#include <chrono>
#include <coroutine>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace detail {

enum class WaitKind : unsigned char {
  NextFrame,
  EndOfFrame,
  GameTime,
  RealTime,
  Until,
  While,
  Operation,
  Routine,
  FixedStep
};

struct RoutineEntry {
  Ref<Component> owner;
  bool owned = false;
  std::weak_ptr<const void> sharedOwner;
  bool sharedOwned = false;
  std::vector<std::shared_ptr<IEnumerator>> stack;
  // A component's routines are stopped before it goes, so only shared owners need a check.
  bool OwnerGone() const { return sharedOwned && sharedOwner.expired(); }
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;
  std::int64_t frame = 0;
  std::uint64_t armSerial = 0;
  std::uint64_t fixedArm = 0;  // the physics step count when a fixed-step wait was armed
  std::shared_ptr<std::function<bool()>> predicate;
  AsyncOperationPtr op;
  std::shared_ptr<RoutineStatus> waitFor;
  std::shared_ptr<RoutineStatus> status;
  bool finished = false;
  int running = 0;
  std::size_t slot = 0;  // index in the engine's routine list
};

// A routine in the engine's list, with what the frame's walk needs to pass it by without reading it.
struct RoutineSlot {
  // The walk may skip the routine while game time is below this: its wait cannot be over and no
  // other check is due (a game-time wait of a component's routine; infinite at end of frame).
  double skipUntil = -std::numeric_limits<double>::infinity();
  std::unique_ptr<RoutineEntry> entry;
};

struct TaskRecord {
  Engine* engine = nullptr;
  Task::Handle root;
  std::coroutine_handle<> resume;
  Ref<Object> owner;
  bool owned = false;
  std::weak_ptr<const void> sharedOwner;
  bool sharedOwned = false;
  bool done = false;
  bool waiting = false;
  bool OwnerGone() const { return (owned && !owner) || (sharedOwned && sharedOwner.expired()); }
  int kind = 0;
  double due = 0;
  std::int64_t frame = 0;
  AsyncOperationPtr op;
};

struct Timer {
  TimerId id;
  double interval;
  double next;
  std::function<void()> fn;
  Ref<Object> owner;
  bool owned;
  bool removed;
};

void LogHookException(const char* what, const std::string& who, const char* message);

// Runs a hook; an exception is logged, as the engine does for every game callback.
template <typename F>
void Guard(const char* what, const char* who, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookException(what, who, e.what());
  } catch (...) {
    LogHookException(what, who, nullptr);
  }
}
// The same for a component's hook; its name is looked up only on failure.
template <typename F>
void GuardHook(const char* what, const Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookException(what, c->Name(), e.what());
  } catch (...) {
    LogHookException(what, c->Name(), nullptr);
  }
}

}  // namespace detail

struct Engine::Impl {
  std::vector<detail::RoutineSlot> routines;
  std::vector<std::unique_ptr<detail::TaskRecord>> tasks;
  std::vector<detail::Timer> timers;
  TimerId nextTimer = 1;
  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<Object>> destroyQueue;
  struct Delayed {
    Ref<Object> object;
    double due;
  };
  std::vector<Delayed> delayed;
  std::vector<std::unique_ptr<Object>> graveyard;
  std::vector<Ref<Component>> batch;
  std::uint64_t serial = 0;
  std::chrono::steady_clock::time_point clockStart = std::chrono::steady_clock::now();
};

}  // namespace engine
