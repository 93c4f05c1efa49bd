#pragma once
// The daily-mission badge: on while a mission waits to be taken, or while all three are done and
// the all-missions bonus is not taken.
#include <memory>

#include "features/NotifyHelper.h"

class DailyMissionSubSystem;

class NotifyMission : public NotifyHelper {
 public:
  NotifyMission(std::shared_ptr<fgui::GObject> redpoint, DailyMissionSubSystem* missionsys);
  bool CheckImpl() override;

  // The run-long mission service.
  DailyMissionSubSystem* missionsys;
};
