#pragma once
// A process-wide setting the start-up code sets once and components read, from any thread.
#include <mutex>
#include <utility>

template <typename T>
class SharedSetting {
public:
  SharedSetting() = default;
  explicit SharedSetting(T initial) : value_(std::move(initial)) {}

  void Set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  T Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

private:
  mutable std::mutex mutex_;
  T value_{};
};
