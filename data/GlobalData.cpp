/*
 * Changes the shared save record and keeps it usable after loading. The setters store a value and
 * mark the global data dirty, whereas Init and FillMissing change the record without marking it.
 */
#include "data/GlobalData.h"

#include <algorithm>

#include "data/GlobalDataManager.h"

namespace {
template <typename T>
void StoreGlobal(T& field, T v) {
  // There is no comparison with the old value, so storing an equal one also marks the data dirty.
  field = v;
  GlobalDataManager::SetDirty();
}
}  // namespace

void PlayerData::SetPlayerLevel(int v) { StoreGlobal(playerLevel, v); }

void PlayerData::SetLastAlive(DateTime v) {
  lastAlive = v.Ticks();
  GlobalDataManager::SetDirty();
}

void PlayerData::SetGold(const Money& v) {
  // Must stay ahead of the assignment: going from 25000 to 24000, handlers get -1000 while Gold()
  // still gives 25000.
  GoldChange.Raise(*this, v - gold);
  gold = v;
  GlobalDataManager::SetDirty();
}

// Experience, the switches, the first-run flags and lastSceneName aren't touched, so they have
// their fresh values only on a newly built object.
void GlobalData::Init() {
  UnlockLevel.clear();
  PlayerData = std::make_shared<::PlayerData>();
  TodayOnline = std::make_shared<OnlineTimeSpan>();
  SignRecords = std::make_shared<::SignRecords>();
  SignRecords->Init();
  DailyMissionData = std::make_shared<::DailyMissionData>();
  taskId = 0;
}

void GlobalData::FillMissing(std::vector<std::string>& repaired) {
  if (!PlayerData) {
    PlayerData = std::make_shared<::PlayerData>();
    repaired.push_back("PlayerData");
  }
  if (!TodayOnline) {
    TodayOnline = std::make_shared<OnlineTimeSpan>();
    repaired.push_back("TodayOnline");
  }
  if (!SignRecords) {
    SignRecords = std::make_shared<::SignRecords>();
    SignRecords->Init();
    repaired.push_back("SignRecords");
  }
  // Runs after the check above, which guarantees a list to clean. Null entries are dropped, and
  // reported only if there were some.
  if (std::erase(SignRecords->datas, nullptr)) repaired.push_back("SignRecords.datas");
  if (!DailyMissionData) {
    DailyMissionData = std::make_shared<::DailyMissionData>();
    repaired.push_back("DailyMissionData");
  }
  if (std::erase(DailyMissionData->list, nullptr)) repaired.push_back("DailyMissionData.list");
  // A missing name stays missing; only a present one that isn't a town is replaced, after the
  // message has quoted it.
  if (lastSceneName && !GlobalDataManager::IsTown(*lastSceneName)) {
    repaired.push_back("lastSceneName \"" + savejson::Excerpt(*lastSceneName, 64) + "\"");
    lastSceneName = "shipin";
  }
}

void GlobalData::SetMusicSwitch(bool v) { StoreGlobal(musicswitch, v); }
void GlobalData::SetSoundSwitch(bool v) { StoreGlobal(soundswitch, v); }
void GlobalData::SetShockSwitch(bool v) { StoreGlobal(shockswitch, v); }
void GlobalData::SetTaskId(int v) { StoreGlobal(taskId, v); }
