/*
 * Init empties the list and stamps the present time without marking the save, unlike Add.
 */
#include "features/DailyMissionData.h"

#include "data/GlobalDataManager.h"

void DailyMissionData::Init() {
  list.clear();
  currentDate = DateTime::Now();
}

void DailyMissionData::Add(std::shared_ptr<MissionData> mission) {
  list.push_back(std::move(mission));
  GlobalDataManager::SetDirty();
}
