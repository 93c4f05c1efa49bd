#pragma once
// Today's daily missions, kept in the global save.
#include <memory>
#include <tuple>
#include <vector>

#include "data/DateTime.h"
#include "data/MissionData.h"
#include "data/SaveJson.h"

class DailyMissionData {
public:
  std::vector<std::shared_ptr<MissionData>> list;
  DateTime currentDate;
  bool got = false;

  // The constructor runs Init, so a record read from a file without "currentDate" holds now.
  DailyMissionData() { Init(); }
  void Init();
  // Appends and marks the global save.
  void Add(std::shared_ptr<MissionData> mission);

  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(DailyMissionData, list), SAVE_FIELD(DailyMissionData, currentDate),
                      SAVE_FIELD(DailyMissionData, got)};
  }
};
