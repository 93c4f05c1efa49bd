/*
 * Locks in the constructor and unlocks in Dispose, which the destructor also calls, with a trace
 * line before and after each step.
 */
#include "foundation/MutexLockGuard.h"

#include "foundation/LogSection.h"

MutexLockGuard::MutexLockGuard(std::mutex& m) : mutex(&m) {
  LogSection::LogTrace("try lock", LogSection::kRunningTracePhase);
  mutex->lock();
  held_ = true;
  LogSection::LogTrace("lock success", LogSection::kRunningTracePhase);
}

MutexLockGuard::~MutexLockGuard() { Dispose(); }

void MutexLockGuard::Dispose() {
  if (!held_) return;
  LogSection::LogTrace("try release lock", LogSection::kRunningTracePhase);
  // Cleared so that the destructor, after an explicit Dispose, unlocks nothing.
  held_ = false;
  mutex->unlock();
  LogSection::LogTrace("release Lock success", LogSection::kRunningTracePhase);
}
