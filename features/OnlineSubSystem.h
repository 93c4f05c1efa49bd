#pragma once
// Today's online time: one second more every second while the game runs, up to one hour. Lives for
// the whole run, across town switches; the time itself sits in the global record.
#include <cstdint>
#include <memory>

#include "data/DateTime.h"
#include "foundation/CoreInitable.h"
#include "foundation/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

class OnlineController;
class OnlineTimeSpan;

class OnlineSubSystem : public Singleton<OnlineSubSystem>, public CoreInitable {
 public:
  static constexpr std::int64_t kLimitSeconds = 3600;
  static constexpr float kTickSeconds = 1.0f;

  // Raised after every counted second with today's whole seconds.
  engine::Event<int> Tick;
  // The last popup opened.
  std::shared_ptr<OnlineController> ctl;

  // Hooks the record's changes to the global save mark, then starts the count.
  void CoreInit() override;
  // (Re)starts the count on the current engine; a second call replaces the first.
  void StartCounting();
  // Starts the count again when its engine has gone (a later run in the same process).
  void EnsureCounting();

  // Reading performs the record's change of day; writing clamps to one hour.
  TimeSpan CurrentTimeSpan();
  void SetCurrentTimeSpan(TimeSpan value);
  // Adds time, never beyond one hour.
  void InCreaseTime(TimeSpan span);
  // Opens a new online-reward popup and keeps it in ctl.
  std::shared_ptr<OnlineController> ShowPopup();
  // Today's record; a record not seen before (a save root made again) gets the save mark first.
  OnlineTimeSpan& TodayOnline();

 private:
  engine::Task TimerOnElapsed(std::shared_ptr<int> running);

  std::weak_ptr<OnlineTimeSpan> hooked_;
  std::shared_ptr<int> alive_;    // owns the counting task
  std::weak_ptr<int> running_;    // held by the counting task while its engine keeps it
};
