#include "features/OnlineSubSystem.h"

#include <algorithm>

#include "data/GlobalDataManager.h"
#include "features/OnlineTimeSpan.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void OnlineSubSystem::CoreInit() {
  Record();
  StartCounting();
}

void OnlineSubSystem::StartCounting() {
  alive_ = std::make_shared<int>(0);
  if (auto* e = engine::Engine::Current()) e->StartTask(TimerOnElapsed(), std::weak_ptr<const void>(alive_));
}

OnlineTimeSpan& OnlineSubSystem::Record() {
  auto& record = GlobalDataManager::GlobalData().TodayOnline;
  if (!record) record = std::make_shared<OnlineTimeSpan>();
  if (hooked_.lock() != record) {
    // Beside the other listeners: the main screen's online button listens to the same record.
    record->ValueChange += [](bool) { GlobalDataManager::SetDirty(); };
    hooked_ = record;
  }
  return *record;
}

TimeSpan OnlineSubSystem::CurrentTimeSpan() { return Record().Value(); }

void OnlineSubSystem::SetCurrentTimeSpan(TimeSpan value) {
  Record().SetValue(std::min(value, TimeSpan::FromSeconds(kLimitSeconds)));
}

void OnlineSubSystem::InCreaseTime(TimeSpan span) {
  SetCurrentTimeSpan(TimeSpan(CurrentTimeSpan().Ticks() + span.Ticks()));
}

void OnlineSubSystem::ShowPopup() {
  engine::Log::Info("OnlineSubSystem: the online reward popup is not in this build; nothing opens");
}

engine::Task OnlineSubSystem::TimerOnElapsed() {
  for (;;) {
    co_await engine::Delay{kTickSeconds};
    SetCurrentTimeSpan(TimeSpan(CurrentTimeSpan().Ticks() + TimeSpan::kTicksPerSecond));
    Tick.Raise(static_cast<int>(CurrentTimeSpan().TotalSeconds()));
  }
}
