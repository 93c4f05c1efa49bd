/*
 * Counts today's play time in a coroutine that wakes once a second, adds a second to the record in
 * the global data and raises Tick. Reads and writes of the time go through TodayOnline(), which
 * makes the record if needed and hooks the save mark to it. Two tokens steer the task: alive_ lets
 * a restart replace it, and running_ tells whether it still exists.
 */
#include "features/OnlineSubSystem.h"

#include <algorithm>

#include "data/GlobalDataManager.h"
#include "features/OnlineController.h"
#include "features/OnlineTimeSpan.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UIPackage.h"

void OnlineSubSystem::CoreInit() {
  TodayOnline();
  StartCounting();
}

void OnlineSubSystem::StartCounting() {
  // Replacing alive_ expires the weak pointer handed over with the earlier task, which is how a
  // restart ends it.
  alive_ = std::make_shared<int>(0);
  auto running = std::make_shared<int>(0);
  running_ = running;
  // Without an engine the running token dies when this call returns, so the next EnsureCounting()
  // tries again.
  if (auto* e = engine::Engine::Current()) e->StartTask(TimerOnElapsed(std::move(running)), std::weak_ptr<const void>(alive_));
}

void OnlineSubSystem::EnsureCounting() {
  if (running_.expired()) StartCounting();
}

OnlineTimeSpan& OnlineSubSystem::TodayOnline() {
  auto& record = GlobalDataManager::GlobalData().TodayOnline;
  if (!record) record = std::make_shared<OnlineTimeSpan>();
  // Hooking the same record twice would add a second listener.
  if (hooked_.lock() != record) {
    // Beside the other listeners: the main screen's online button listens to the same record.
    record->ValueChange += [](bool) { GlobalDataManager::SetDirty(); };
    hooked_ = record;
  }
  return *record;
}

TimeSpan OnlineSubSystem::CurrentTimeSpan() { return TodayOnline().Value(); }

void OnlineSubSystem::SetCurrentTimeSpan(TimeSpan value) {
  TodayOnline().SetValue(std::min(value, TimeSpan::FromSeconds(kLimitSeconds)));
}

void OnlineSubSystem::InCreaseTime(TimeSpan span) {
  SetCurrentTimeSpan(TimeSpan(CurrentTimeSpan().Ticks() + span.Ticks()));
}

std::shared_ptr<OnlineController> OnlineSubSystem::ShowPopup() {
  EnsureCounting();
  if (!fgui::UIPackage::GetByName("OnlineDuration")) {
    engine::Log::Warning("OnlineSubSystem: the package \"OnlineDuration\" is not loaded; no popup opens");
    return nullptr;
  }
  ctl = OnlineController::Open(this);
  return ctl;
}

engine::Task OnlineSubSystem::TimerOnElapsed(std::shared_ptr<int> running) {
  (void)running;  // released with this frame: the count has stopped
  for (;;) {
    co_await engine::Delay{kTickSeconds};
    SetCurrentTimeSpan(TimeSpan(CurrentTimeSpan().Ticks() + TimeSpan::kTicksPerSecond));
    Tick.Raise(static_cast<int>(CurrentTimeSpan().TotalSeconds()));
  }
}
