#pragma once
// The save record shared by the five towns: the player, unlocked towns, settings, first-run flags,
// the main-line task id and the daily features.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/DateTime.h"
#include "data/Money.h"
#include "data/SaveJson.h"
#include "data/SignRecords.h"
#include "features/DailyMissionData.h"
#include "features/OnlineTimeSpan.h"
#include "platform/core/Event.h"

class PlayerData {
  int playerLevel = 1;
  std::int64_t lastAlive = 0;
  std::int64_t signIn = DateTime::Now().Ticks();
  Money gold = Money(25000);

public:
  // Raised before the new value is stored, with new minus old: handlers still read the old balance.
  engine::Event<PlayerData&, const Money&> GoldChange;  // not saved

  int PlayerLevel() const { return playerLevel; }
  void SetPlayerLevel(int v);
  DateTime LastAlive() const { return DateTime(lastAlive); }
  void SetLastAlive(DateTime v);
  DateTime SignIn() const { return DateTime(signIn); }
  const Money& Gold() const { return gold; }
  void SetGold(const Money& v);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(PlayerData, playerLevel), SAVE_FIELD(PlayerData, lastAlive),
                      SAVE_FIELD(PlayerData, signIn), SAVE_FIELD(PlayerData, gold)};
  }
};

class GlobalData {
public:
  std::vector<std::string> UnlockLevel;
  std::shared_ptr<::PlayerData> PlayerData;
  std::int64_t Experience = 0;
  bool IsFirstOpenGame = true;
  bool IsFirstLoadGame = true;
  bool IsNewGuide_1 = false;
  bool IsNewGuide_2 = false;
  std::optional<std::string> lastSceneName;

private:
  bool musicswitch = true;
  bool soundswitch = true;
  bool shockswitch = true;

public:
  std::int64_t todayOnline = 0;
  std::shared_ptr<OnlineTimeSpan> TodayOnline;
  std::shared_ptr<::SignRecords> SignRecords;
  std::shared_ptr<::DailyMissionData> DailyMissionData;

private:
  int taskId = 0;

public:
  // A fresh game's record.
  void Init();
  // After loading: a record missing from the file is created as a fresh game has it, and a
  // lastSceneName that is not a town reads as "shipin". Names each repair in `repaired`.
  void FillMissing(std::vector<std::string>& repaired);

  bool MusicSwitch() const { return musicswitch; }
  void SetMusicSwitch(bool v);
  bool SoundSwitch() const { return soundswitch; }
  void SetSoundSwitch(bool v);
  bool ShockSwitch() const { return shockswitch; }
  void SetShockSwitch(bool v);
  int TaskId() const { return taskId; }
  void SetTaskId(int v);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(GlobalData, UnlockLevel),     SAVE_FIELD(GlobalData, PlayerData),
                      SAVE_FIELD(GlobalData, Experience),      SAVE_FIELD(GlobalData, IsFirstOpenGame),
                      SAVE_FIELD(GlobalData, IsFirstLoadGame), SAVE_FIELD(GlobalData, IsNewGuide_1),
                      SAVE_FIELD(GlobalData, IsNewGuide_2),    SAVE_FIELD(GlobalData, lastSceneName),
                      SAVE_FIELD(GlobalData, musicswitch),     SAVE_FIELD(GlobalData, soundswitch),
                      SAVE_FIELD(GlobalData, shockswitch),     SAVE_FIELD(GlobalData, todayOnline),
                      SAVE_FIELD(GlobalData, TodayOnline),     SAVE_FIELD(GlobalData, SignRecords),
                      SAVE_FIELD(GlobalData, DailyMissionData), SAVE_FIELD(GlobalData, taskId)};
  }
};
