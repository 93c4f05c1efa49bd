#pragma once
// The daily-mission popup: today's missions with their progress and reward, a take button on each
// complete one, the count of those done, and the all-missions bonus once a day. It refreshes the
// count every 0.5 s while open.
#include <memory>

#include "data/Money.h"
#include "foundation/ui/PopupController.h"
#include "platform/core/Task.h"
#include "views/DailyTask/UI_DailyTaskPopuo.h"

namespace fgui {
class GObject;
class GProgressBar;
}  // namespace fgui
class DailyMissionSubSystem;

class MissionController : public PopupController<DailyTask::UI_DailyTaskPopuo>,
                          public std::enable_shared_from_this<MissionController> {
 public:
  static constexpr float kRefreshSeconds = 0.5f;
  static constexpr float kCloseDelay = 0.5f;

  DailyMissionSubSystem* system = nullptr;
  std::shared_ptr<fgui::GProgressBar> bar;  // missions done
  int Level = 0;                            // the management level at opening
  Money allMissionReward;                   // the bonus, fixed at opening

  // Builds and shows the popup with its list, buttons and refresh.
  static std::shared_ptr<MissionController> Open(DailyMissionSubSystem* sys);

  // The refresh tick.
  void onElapsed();
  // Shows the done count; the bonus button is live only with all three done.
  void SetBar(int count);
  void ItemRenderer(int index, const std::shared_ptr<fgui::GObject>& item);
  // The bonus button: pays once a day, only with all three done at the tap.
  void AllMissionCompleteHandler();
  // The closing look now, the close 0.5 s later; the refresh runs until then.
  void Dispose() override;
  bool Closing() const;

  explicit MissionController(DailyMissionSubSystem* sys);

 private:
  void TakenLook();
  void DriveBonus(int count);
  static engine::Task Monitor(std::weak_ptr<MissionController> self, std::shared_ptr<bool> stopped);
  static engine::Task CloseLater(std::shared_ptr<MissionController> popup);

  std::shared_ptr<bool> monitorStopped_ = std::make_shared<bool>(false);
};
