#pragma once
// Routines: C++20 coroutines that co_yield wait instructions, driven by the engine each frame.
//   co_yield nullptr;                         next frame (after the update hooks)
//   co_yield WaitForEndOfFrame{};             this frame's end
//   co_yield WaitForFixedUpdate{};            after the next physics step (none, one or several a frame)
//   co_yield WaitForSeconds{1.5f};            game time (stops while the time scale is 0)
//   co_yield WaitForSecondsRealtime{1.5f};    real time
//   co_yield WaitUntil{pred}; WaitWhile{pred} checked once per frame
//   co_yield Other();                         nested routine; resumes when it ends
//   co_yield operation;                       an AsyncOperationPtr; resumes when done
//   co_yield StartCoroutine(...);             another running routine; resumes when it ends
// Every routine is also an IEnumerator (Current / MoveNext / Reset), and the engine drives any
// IEnumerator, so wrappers around routines are ordinary enumerators.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/AsyncOperation.h"

namespace engine {

class IEnumerator;
namespace detail {
struct RoutineEntry;
struct RoutineStatus {
  bool done = false;
  RoutineEntry* entry = nullptr;  // null once finished or stopped
};
}  // namespace detail

struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct WaitUntil {
  template <typename F>
  explicit WaitUntil(F&& f) : predicate(std::make_shared<std::function<bool()>>(std::forward<F>(f))) {}
  std::shared_ptr<std::function<bool()>> predicate;
};
struct WaitWhile {
  template <typename F>
  explicit WaitWhile(F&& f) : predicate(std::make_shared<std::function<bool()>>(std::forward<F>(f))) {}
  std::shared_ptr<std::function<bool()>> predicate;
};

// Handle of a started routine; empty when the start failed.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<detail::RoutineStatus> s) : status_(std::move(s)) {}
  explicit operator bool() const { return status_ != nullptr; }
  bool IsDone() const { return !status_ || status_->done; }
  bool operator==(const Coroutine& o) const { return status_ == o.status_; }
  const std::shared_ptr<detail::RoutineStatus>& Status() const { return status_; }

 private:
  std::shared_ptr<detail::RoutineStatus> status_;
};

// What a routine yields. A plain number waits one frame, like null.
using YieldValue =
    std::variant<std::monostate, WaitForEndOfFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
                 WaitWhile, std::shared_ptr<IEnumerator>, AsyncOperationPtr, Coroutine, double, WaitForFixedUpdate>;

class IEnumerator {
 public:
  virtual ~IEnumerator() = default;
  virtual YieldValue Current() = 0;
  // Advances to the next wait; false once the routine has ended. Exceptions of the routine pass through.
  virtual bool MoveNext() = 0;
  virtual void Reset() = 0;
};

class Routine final : public IEnumerator {
 public:
  struct promise_type {
    YieldValue current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always yield_value(YieldValue v) {
      current = std::move(v);
      return {};
    }
    std::suspend_always yield_value(std::nullptr_t) {
      current = std::monostate{};
      return {};
    }
    std::suspend_always yield_value(Routine&& nested) {
      current = std::shared_ptr<IEnumerator>(std::make_shared<Routine>(std::move(nested)));
      return {};
    }
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    std::suspend_always yield_value(N number) {
      current = static_cast<double>(number);
      return {};
    }
    template <typename E, typename = std::enable_if_t<std::is_base_of_v<IEnumerator, E>>>
    std::suspend_always yield_value(std::shared_ptr<E> e) {
      current = std::shared_ptr<IEnumerator>(std::move(e));
      return {};
    }
    template <typename Op, typename = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>,
              typename = void>
    std::suspend_always yield_value(std::shared_ptr<Op> op) {
      current = AsyncOperationPtr(std::move(op));
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() override {
    if (h_) h_.destroy();
  }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }

  YieldValue Current() override { return h_ ? h_.promise().current : YieldValue{}; }
  bool MoveNext() override;
  // A coroutine cannot be rewound.
  void Reset() override;

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
  bool running_ = false;
};

}  // namespace engine
