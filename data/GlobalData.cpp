#include "data/GlobalData.h"

#include <algorithm>

#include "data/GlobalDataManager.h"

void PlayerData::SetPlayerLevel(int v) {
  playerLevel = v;
  GlobalDataManager::SetDirty();
}

void PlayerData::SetLastAlive(DateTime v) {
  lastAlive = v.Ticks();
  GlobalDataManager::SetDirty();
}

void PlayerData::SetGold(const Money& v) {
  GoldChange.Raise(*this, v - gold);
  gold = v;
  GlobalDataManager::SetDirty();
}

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
  if (std::erase(SignRecords->datas, nullptr)) repaired.push_back("SignRecords.datas");
  if (!DailyMissionData) {
    DailyMissionData = std::make_shared<::DailyMissionData>();
    repaired.push_back("DailyMissionData");
  }
  if (std::erase(DailyMissionData->list, nullptr)) repaired.push_back("DailyMissionData.list");
  if (lastSceneName && !GlobalDataManager::IsTown(*lastSceneName)) {
    repaired.push_back("lastSceneName \"" + *lastSceneName + "\"");
    lastSceneName = "shipin";
  }
}

void GlobalData::SetMusicSwitch(bool v) {
  musicswitch = v;
  GlobalDataManager::SetDirty();
}
void GlobalData::SetSoundSwitch(bool v) {
  soundswitch = v;
  GlobalDataManager::SetDirty();
}
void GlobalData::SetShockSwitch(bool v) {
  shockswitch = v;
  GlobalDataManager::SetDirty();
}
void GlobalData::SetTaskId(int v) {
  taskId = v;
  GlobalDataManager::SetDirty();
}
