/*
 * Lights the dot for either of two reasons, tested in order: one mission in the Complete state, or
 * the untaken bonus with the full count complete.
 */
#include "features/NotifyMission.h"

#include "features/DailyMissionSubSystem.h"

NotifyMission::NotifyMission(std::shared_ptr<fgui::GObject> redpoint, DailyMissionSubSystem* system)
    : NotifyHelper(std::move(redpoint)), missionsys(system) {}

bool NotifyMission::CheckImpl() {
  // Without a service the dot is hidden.
  if (!missionsys) return false;
  for (const auto& m : missionsys->missons)
    if (m && m->State() == MissionState::Complete) return true;
  // Counting also completes the running missions that reached their amount.
  return !missionsys->CurrentGot() && missionsys->GetAllCompleteCount() == static_cast<int>(DailyMissionSubSystem::kMissionCount);
}
