#pragma once
// Async tasks: coroutines that co_await a real-time Delay, an AsyncOperation, the next frame or
// another Task. Started with Engine::StartTask (runs at once up to its first wait); every later
// resumption happens on the main thread in the frame loop's continuation stage. A task with an
// owner is cancelled (its frame destroyed, never resumed) once the owner is destroyed. An
// exception that leaves a task ends it and is logged.
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/core/AsyncOperation.h"

namespace engine {

namespace detail {
struct TaskRecord;
}

// Real-time wait (virtual in deterministic mode).
struct Delay {
  float seconds = 0;
};
// Waits until the next frame's continuation stage.
struct NextFrame {};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto next = h.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  // Suspends the task and records what it waits for; the engine resumes it.
  struct WaitAwaiter {
    detail::TaskRecord* record;
    int kind;  // 0 delay, 1 operation, 2 next frame
    float seconds;
    AsyncOperationPtr op;
    bool await_ready() const noexcept { return kind == 1 && (!op || op->IsDone()); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
  };

  struct TaskAwaiter {
    Handle inner;
    detail::TaskRecord* record;
    bool await_ready() const noexcept { return !inner; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept {
      inner.promise().record = record;
      inner.promise().continuation = outer;
      return inner;
    }
    void await_resume() {
      if (inner && inner.promise().error) std::rethrow_exception(inner.promise().error);
    }
    ~TaskAwaiter() {
      if (inner) inner.destroy();
    }
  };

  struct promise_type {
    detail::TaskRecord* record = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(Delay d) { return {record, 0, d.seconds, nullptr}; }
    WaitAwaiter await_transform(AsyncOperationPtr op) { return {record, 1, 0, std::move(op)}; }
    template <typename Op>
    WaitAwaiter await_transform(std::shared_ptr<Op> op) {
      return {record, 1, 0, AsyncOperationPtr(std::move(op))};
    }
    WaitAwaiter await_transform(NextFrame) { return {record, 2, 0, nullptr}; }
    TaskAwaiter await_transform(Task&& t) { return {std::exchange(t.h_, {}), record}; }
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() {
    if (h_) h_.destroy();
  }
  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

}  // namespace engine
