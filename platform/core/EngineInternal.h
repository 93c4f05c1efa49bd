#pragma once
// Engine bookkeeping shared by the engine's own sources; not for game code.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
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
  WaitKind lane = WaitKind::NextFrame;  // the stage lane its slot is marked in; NextFrame for none
};

// A routine in the engine's list, with what the frame's walk needs to pass it by without reading it.
struct RoutineSlot {
  // The walk may skip the routine while game time is below this: its wait cannot be over and no
  // other check is due (a game-time wait of a component's routine; infinite at end of frame).
  double skipUntil = -std::numeric_limits<double>::infinity();
  std::unique_ptr<RoutineEntry> entry;
};

// One bit per routine slot: the routines waiting for a frame stage (end of frame, a physics step), so
// that stage's walk meets them in slot order without passing every other routine.
class SlotBits {
 public:
  void Resize(std::size_t slots) { words_.resize((slots + 63) / 64, 0); }
  void Clear() { std::fill(words_.begin(), words_.end(), 0); }
  void Set(std::size_t i) { words_[i / 64] |= std::uint64_t{1} << (i % 64); }
  void Reset(std::size_t i) {
    if (i / 64 < words_.size()) words_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
  }
  // The first marked slot at or after `from` and below `end`, or `end`. Read afresh on every call, as
  // the walk's resumes change the marks.
  std::size_t Next(std::size_t from, std::size_t end) const {
    std::size_t w = from / 64;
    if (from >= end || w >= words_.size()) return end;
    std::uint64_t bits = words_[w] & (~std::uint64_t{0} << (from % 64));
    while (!bits) {
      if (++w >= words_.size() || w * 64 >= end) return end;
      bits = words_[w];
    }
    const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return i < end ? i : end;
  }

 private:
  std::vector<std::uint64_t> words_;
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
  detail::SlotBits endOfFrame, fixedStep;  // the slots of the routines waiting for that stage

  bool InList(const detail::RoutineEntry& e) const {
    return e.slot < routines.size() && routines[e.slot].entry.get() == &e;
  }
  // Marks a routine's slot in the stage lane its wait needs, if any, and in no other.
  void Place(detail::RoutineEntry& e) {
    using detail::WaitKind;
    const WaitKind want = e.finished || (e.kind != WaitKind::EndOfFrame && e.kind != WaitKind::FixedStep)
                              ? WaitKind::NextFrame
                              : e.kind;
    if (want == e.lane) return;
    Unplace(e);
    if (want == WaitKind::NextFrame || !InList(e)) return;
    (want == WaitKind::EndOfFrame ? endOfFrame : fixedStep).Set(e.slot);
    e.lane = want;
  }
  void Unplace(detail::RoutineEntry& e) {
    using detail::WaitKind;
    if (e.lane == WaitKind::NextFrame) return;
    if (InList(e)) (e.lane == WaitKind::EndOfFrame ? endOfFrame : fixedStep).Reset(e.slot);
    e.lane = WaitKind::NextFrame;
  }
  // After the slots moved: both lanes again from the routines' waits.
  void PlaceAll() {
    for (detail::SlotBits* lane : {&endOfFrame, &fixedStep}) {
      lane->Resize(routines.size());
      lane->Clear();
    }
    for (auto& s : routines) {
      s.entry->lane = detail::WaitKind::NextFrame;
      Place(*s.entry);
    }
  }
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
