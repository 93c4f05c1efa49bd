#pragma once
// One daily mission over its saved record: progress from game events, complete at the row's amount,
// paid once when taken. The kinds count their own events.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/MissionData.h"
#include "data/Money.h"
#include "data/TableRows.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class DailyMissionBase {
 public:
  // Looks up the row of the record's mission; a record without a reward takes the management
  // level's reward now, so the shown amount is fixed at the draw.
  explicit DailyMissionBase(std::shared_ptr<MissionData> progress);
  virtual ~DailyMissionBase() { DailyMissionBase::Dispose(); }
  DailyMissionBase(const DailyMissionBase&) = delete;
  DailyMissionBase& operator=(const DailyMissionBase&) = delete;

  std::shared_ptr<MissionData> Data;
  // A copy of the mission's row; none when the table lacks it (then the mission never completes).
  std::optional<DailyMissionRow> row;

  virtual MissionState State() const;
  virtual void SetState(MissionState v);
  virtual Money Reward() const;
  virtual void SetReward(const Money& v);
  // (progress, required amount)
  virtual std::pair<Money, int> ProgressValue() const;
  // A running mission that has reached its amount becomes complete here; a taken or complete one
  // answers true.
  virtual bool IsAllComplete();
  // Pays a complete mission once and marks it taken.
  virtual void GetReward();
  // The current management level's reward, through the reward operation; false when nothing could
  // be paid (no headquarters or no reward row), and then the mission stays complete.
  virtual bool GetRewardImpl();
  // Ends the kind's subscription; a source already gone with its level is left alone.
  virtual void Dispose();

  int MissionID() const { return Data->MissionID(); }
  ::MissionType MissionType() const { return Data->Type(); }
  const Money& Progress() const { return Data->Progress(); }
  // Stores, marks the global save and re-evaluates completion.
  void SetProgress(const Money& v);
  int Count() const { return row ? row->RequiredAmount : 0; }
  std::string TitleText() const;
  std::string Description() const;

  // The management room's level now; 0 without a headquarters.
  static int CompanyLevel();

 protected:
  // Subscribes to an event of a level object, held by weak handle.
  template <class Source, class... Args, class F>
  void Listen(Source* source, engine::Event<Args...> Source::*event, F handler) {
    if (!source) return;
    const engine::SubscriptionId id = (source->*event).Subscribe(std::move(handler));
    unlisten_ = [ref = engine::Ref<Source>(source), event, id] {
      if (Source* s = ref.Get()) (s->*event).Unsubscribe(id);
    };
  }
  // The same over a record that lives as long as something holds it.
  template <class Source, class... Args, class F>
  void Listen(const std::shared_ptr<Source>& source, engine::Event<Args...> Source::*event, F handler) {
    if (!source) return;
    const engine::SubscriptionId id = ((*source).*event).Subscribe(std::move(handler));
    unlisten_ = [weak = std::weak_ptr<Source>(source), event, id] {
      if (auto s = weak.lock()) ((*s).*event).Unsubscribe(id);
    };
  }

 private:
  bool Reached() const;
  std::function<void()> unlisten_;
};
