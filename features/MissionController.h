#pragma once
// The daily-task popup over the mission service. The popup is not part of this build: making one
// says so and opens nothing.
class DailyMissionSubSystem;

class MissionController {
 public:
  explicit MissionController(DailyMissionSubSystem* sys);

  DailyMissionSubSystem* system;
};
