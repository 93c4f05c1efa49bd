/*
 * Compares two running totals after each consumed job.
 */
#include "foundation/Watcher.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Helper {

void Watcher::Produce(std::int32_t n) { TotalWork += n; }

void Watcher::Consume() {
  CurrentWork += 1;
  TryInvoke();
}

void Watcher::TryInvoke() {
  if (TotalWork != CurrentWork || OnWorkDoneEvent.Empty()) return;
  engine::Log::Info(fmt::format("watcher {}所有任务完成！", CurrentWork));
  OnWorkDoneEvent.Raise();
}

// Drops the handlers too, so subscribe again before the next batch of jobs.
void Watcher::Reset() {
  OnWorkDoneEvent.Clear();
  TotalWork = 0;
  CurrentWork = 0;
}

}  // namespace Helper
