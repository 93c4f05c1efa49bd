#pragma once
// Queue from any thread into the main thread; drained by the engine in the continuation stage.
// Posts after the engine closed it are dropped.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  // Returns false when the queue is closed.
  bool Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(fn));
    return true;
  }
  // Runs what was posted before the call, each through run; posts made meanwhile wait for the next drain.
  template <typename Runner>
  void Drain(Runner&& run) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(queue_);
    }
    for (auto& fn : batch) run(fn);
  }
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
  }
  std::size_t Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  bool closed_ = false;
};

}  // namespace engine
