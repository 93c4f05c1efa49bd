#include "features/MissionController.h"

#include "features/DailyMissionSubSystem.h"
#include "platform/core/Log.h"

MissionController::MissionController(DailyMissionSubSystem* sys) : system(sys) {
  const int done = sys ? sys->GetAllCompleteCount() : 0;
  engine::Log::Info("MissionController: the daily-task popup is not in this build (" + std::to_string(done) +
                    "/3 missions done); nothing opens");
}
