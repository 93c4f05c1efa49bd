/*
 * Holds one mission's saved values and reports writes through a single hook. Each setter goes
 * through Store, which assigns first, so the hook already sees the new value. JsonFields leaves
 * the hook out, so it has to be attached separately from loading.
 */
#pragma once
// One daily mission. Setters mark nothing themselves; they call ValueChanged, which the daily-mission
// feature points at the global save.
#include <functional>
#include <tuple>

#include "data/Money.h"
#include "data/SaveJson.h"
#include "data/TableEnums.h"

enum class MissionState { Running = 0, Complete = 1, Got = 2 };

class MissionData {
  int missionId = 0;
  MissionType type = MissionType::MergeGame;
  Money progress;
  MissionState state = MissionState::Running;
  Money reward;

public:
  std::function<void()> ValueChanged;  // not saved

  int MissionID() const { return missionId; }
  void SetMissionID(int v) { Store(missionId, v); }
  MissionType Type() const { return type; }
  void SetType(MissionType v) { Store(type, v); }
  const Money& Progress() const { return progress; }
  void SetProgress(const Money& v) { Store(progress, v); }
  MissionState State() const { return state; }
  void SetState(MissionState v) { Store(state, v); }
  const Money& Reward() const { return reward; }
  void SetReward(const Money& v) { Store(reward, v); }

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(MissionData, missionId), SAVE_FIELD(MissionData, type),
                      SAVE_FIELD(MissionData, progress), SAVE_FIELD(MissionData, state),
                      SAVE_FIELD(MissionData, reward)};
  }

private:
  // There is no comparison, so storing an equal value also fires the hook, and setting all five
  // fields fires it five times. The test is needed because calling an empty std::function throws.
  template <typename T>
  void Store(T& field, const T& v) {
    field = v;
    if (ValueChanged) ValueChanged();
  }
};
