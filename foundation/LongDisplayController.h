#pragma once
// The main screen's column of daily-feature buttons: sign-in, online reward, lucky wheel, town map
// and daily missions, each with its red dot, and the online-time label. Everything it hangs on the
// run-long online counter and the online record is taken off again when the column goes (a town
// switch builds a new column).
#include <memory>
#include <optional>
#include <string>

#include "foundation/ui/ViewController.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "views/MainPage/UI_LongDisplayButton.h"
#include "views/OnlineReward/UI_BtnOnlineIcon.h"

class DailyMissionSubSystem;
class MissionController;
class NotifyHelper;
class OnlineSubSystem;
class OnlineTimeSpan;
class TownSwitcher;
class TurnTable;

class LongDisplayController : public ViewController<MainPage::UI_LongDisplayButton> {
 public:
  explicit LongDisplayController(std::shared_ptr<MainPage::UI_LongDisplayButton> view);
  ~LongDisplayController() override;
  LongDisplayController(const LongDisplayController&) = delete;
  LongDisplayController& operator=(const LongDisplayController&) = delete;

  std::shared_ptr<fgui::GButton> dailySignBtn;
  std::shared_ptr<fgui::GButton> turnTableBtn;
  std::shared_ptr<fgui::GButton> localtionBtn;
  std::shared_ptr<fgui::GButton> misssionBtn;
  std::shared_ptr<OnlineReward::UI_BtnOnlineIcon> onlineIncome;
  std::shared_ptr<TurnTable> turntable;  // the last lucky wheel opened
  engine::Ref<TownSwitcher> switcher;    // never set
  std::shared_ptr<MissionController> mission;  // the last daily-task popup opened
  std::optional<std::string> text;       // the online-time label; none until the first tick
  OnlineSubSystem* onlinesys = nullptr;
  DailyMissionSubSystem* missionsys = nullptr;
  std::unique_ptr<NotifyHelper> notifyTownSwitch, notifyMission, notifyOnline, notifyDailySign;

  // Shows the label text; the main screen calls it every frame.
  void RefreshText();
  // Today's online time in whole seconds, after every tick of the counter.
  void onlineSystemTickHandle(int count);

  void signHandle();
  void onlineInComeHandle();
  void turnTableHandle();
  void localtionHandle();
  void missionHandle();

  // The label text of a count of seconds: mm:ss below one hour, "60:00" from then on.
  static std::string OnlineText(int seconds);

 private:
  // The column's screen is gone (its view disposed): its handlers stop.
  bool Gone() const;
  void OnlineRecordChanged(bool got);
  void Unhook();

  engine::SubscriptionId tickId_ = 0;
  engine::SubscriptionId recordId_ = 0;
  std::weak_ptr<OnlineTimeSpan> record_;
};
