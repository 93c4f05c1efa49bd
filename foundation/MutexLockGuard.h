#pragma once
// Holds a mutex from construction until Dispose (or destruction), blocking without a time limit.
#include <mutex>

class MutexLockGuard {
 public:
  explicit MutexLockGuard(std::mutex& m);
  ~MutexLockGuard();
  MutexLockGuard(const MutexLockGuard&) = delete;
  MutexLockGuard& operator=(const MutexLockGuard&) = delete;

  // Releases the mutex; a second call does nothing.
  void Dispose();

  std::mutex* mutex;

 private:
  bool held_ = false;
};
