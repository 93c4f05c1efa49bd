#pragma once
// The online-reward popup: today's online time on its bar, the reward once the hour is full, and an
// advert that adds ten minutes before that. It refreshes every 0.5 s while open.
#include <memory>
#include <string>

#include "data/DateTime.h"
#include "data/Money.h"
#include "foundation/ui/PopupController.h"
#include "platform/core/Task.h"
#include "views/OnlineDuration/UI_OnlineDurationPopup.h"

namespace fgui {
class GObject;
class GProgressBar;
}  // namespace fgui
namespace OnlineDuration {
class UI_Bar;
}
class OnlineSubSystem;

class OnlineController : public PopupController<OnlineDuration::UI_OnlineDurationPopup>,
                         public std::enable_shared_from_this<OnlineController> {
 public:
  static constexpr float kRefreshSeconds = 0.5f;
  static constexpr int kAdvertMinutes = 10;

  std::shared_ptr<OnlineDuration::UI_Bar> bar;
  std::shared_ptr<fgui::GProgressBar> theBar;  // the same bar as a progress bar
  Money money;                                  // the reward at the management level at opening
  OnlineSubSystem* sys = nullptr;
  std::shared_ptr<fgui::GObject> btnGotReward;
  std::shared_ptr<fgui::GObject> btnInCrease;

  // Builds and shows the popup with its buttons wired and its refresh running.
  static std::shared_ptr<OnlineController> Open(OnlineSubSystem* sys);

  // Shows a time on the bar.
  void SetSpan(TimeSpan t);
  // One refresh: the time, and the take button once the bar is full (the advert button before).
  void TickHandle();
  static void btnEnable(const std::shared_ptr<fgui::GObject>& button, bool flag);
  void GetRewardHandle();
  void InCreaseHandle();
  // Closes at once and ends the refresh.
  void Dispose() override;

  // "mm:ss" below an hour, "60:00" from then on.
  static std::string SpanText(TimeSpan t);

  explicit OnlineController(OnlineSubSystem* system);

 private:
  static engine::Task Refresh(std::weak_ptr<OnlineController> self, std::shared_ptr<bool> cancelled);
  std::shared_ptr<bool> taskCtx = std::make_shared<bool>(false);  // true cancels the refresh
};
