/*
 * Wires the buttons of the daily-feature column to their popups and keeps the online label and
 * icon current. The constructor does all the hooking: click handlers, red-dot notifiers, and
 * subscriptions to the online counter and to today's online record. A counter tick only prepares
 * the label text, and RefreshText puts it on screen. Both subscriptions hold a raw this, so Unhook
 * has to remove them before the object dies; the destructor does that, and the handlers do it
 * earlier when they find the view gone.
 */
#include "foundation/LongDisplayController.h"

#include <cstdio>
#include <exception>

#include "data/GlobalDataManager.h"
#include "features/DailyMissionSubSystem.h"
#include "features/DailySign.h"
#include "features/MissionController.h"
#include "features/NotifyDailySign.h"
#include "features/NotifyMission.h"
#include "features/NotifyOnline.h"
#include "features/NotifyTownSwitch.h"
#include "features/OnlineSubSystem.h"
#include "features/OnlineTimeSpan.h"
#include "features/TurnTable.h"
#include "foundation/LogSection.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/GButton.h"
#include "town/TownSwitcher.h"

namespace {

// A null button gives a null dot, so the notifiers can be built without checking each button
// first.
std::shared_ptr<fgui::GObject> NotifyOf(const std::shared_ptr<fgui::GButton>& button) {
  return button ? button->GetChild("Notify") : nullptr;
}

}  // namespace

// The argument is moved into the base class before the body runs, so the body must use the member
// view and not v.
LongDisplayController::LongDisplayController(std::shared_ptr<MainPage::UI_LongDisplayButton> v)
    : ViewController<MainPage::UI_LongDisplayButton>(std::move(v)) {
  dailySignBtn = view->m_BtnSignInIcon;
  turnTableBtn = view->m_BtnTurntableIcon;
  localtionBtn = view->m_BtnLandmark;
  misssionBtn = view->m_BtnDailyMission;
  onlineIncome = std::make_shared<OnlineReward::UI_BtnOnlineIcon>(view->m_BtnOnlineIcon);

  dailySignBtn->onClick.Set([this] { signHandle(); });
  view->m_BtnOnlineIcon->onClick.Set([this] { onlineInComeHandle(); });
  turnTableBtn->onClick.Set([this] { turnTableHandle(); });
  localtionBtn->onClick.Set([this] { localtionHandle(); });
  misssionBtn->onClick.Set([this] { missionHandle(); });

  onlinesys = OnlineSubSystem::Instance();
  onlinesys->EnsureCounting();  // a later run in the same process counts on its own engine
  tickId_ = onlinesys->Tick.Subscribe([this](int count) { onlineSystemTickHandle(count); });
  missionsys = DailyMissionSubSystem::Instance();

  notifyMission = std::make_unique<NotifyMission>(NotifyOf(misssionBtn), missionsys);
  engine::Node* map = UiPackageManager::Instance()->TownIndex();
  // A level without a town index node leaves the town notifier with a null switcher.
  notifyTownSwitch = std::make_unique<NotifyTownSwitch>(NotifyOf(localtionBtn), map ? map->GetComponent<TownSwitcher>() : nullptr);
  notifyOnline = std::make_unique<NotifyOnline>(NotifyOf(view->m_BtnOnlineIcon));
  notifyDailySign = std::make_unique<NotifyDailySign>(NotifyOf(dailySignBtn));

  auto& record = GlobalDataManager::GlobalData().TodayOnline;
  // The new record is stored in the global data through the reference, so the rest of the program
  // sees the same object this column subscribes to.
  if (!record) record = std::make_shared<OnlineTimeSpan>();
  // The subscription reports only later changes, so the present state is applied by hand: the icon
  // shows while the reward is still to be collected.
  view->m_BtnOnlineIcon->SetVisible(!record->rewardGot);
  // Beside the counter's save mark, never in its place.
  recordId_ = record->ValueChange.Subscribe([this](bool got) { OnlineRecordChanged(got); });
  record_ = record;
}

LongDisplayController::~LongDisplayController() { Unhook(); }

// Can run more than once, for example from a handler and then from the destructor: an id of 0
// means not subscribed, and each id is cleared after use.
void LongDisplayController::Unhook() {
  if (onlinesys && tickId_) onlinesys->Tick.Unsubscribe(tickId_);
  tickId_ = 0;
  // The weak pointer leads back to the very record that was subscribed to, even if the global data
  // holds another by now, and does not keep an old one alive.
  if (auto record = record_.lock(); record && recordId_) record->ValueChange.Unsubscribe(recordId_);
  recordId_ = 0;
}

bool LongDisplayController::Gone() const { return !view || !view->view || view->view->IsDisposed(); }

void LongDisplayController::OnlineRecordChanged(bool got) {
  if (Gone()) {
    Unhook();
    return;
  }
  // An exception from the view ends here and does not travel back into the code that changed the
  // record.
  try {
    view->m_BtnOnlineIcon->SetVisible(!got);
    LogSection::LogTrace("设置online按钮", LogSection::kRunningTracePhase);
  } catch (const std::exception& e) {
    LogSection::LogTrace(e.what(), LogSection::kRunningTracePhase);
  }
}

// Examples: 125 gives "02:05", 3599 gives "59:59", 3600 gives "60:00" and -5 gives "00:00". With
// the hour cut off above, the minutes stay at two digits and the text fits the buffer.
std::string LongDisplayController::OnlineText(int seconds) {
  if (seconds >= 3600) return "60:00";
  if (seconds < 0) seconds = 0;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

void LongDisplayController::onlineSystemTickHandle(int count) {
  if (Gone()) {
    Unhook();
    return;
  }
  // Below the cap the text is only stored, for RefreshText to show. At the cap the label gets
  // "60:00 " with a trailing space, which RefreshText finds different from "60:00" and writes
  // back.
  text = OnlineText(count);
  // At the cap the label changes for one frame, so a text that stays the same still redraws.
  if (text->starts_with("60:00") && onlineIncome->m_time && onlineIncome->m_time->text().size() <= 9)
    onlineIncome->m_time->SetText(*text + " ");
}

void LongDisplayController::RefreshText() {
  if (Gone() || !onlineIncome->m_time) return;
  // Before the first tick this is an empty string. The conditional makes a temporary copy in
  // either case, and the const reference keeps it alive until the function ends.
  const std::string& shown = text ? *text : std::string();
  // Comparing first spares the label a rewrite on frames where nothing changed.
  if (onlineIncome->m_time->text() != shown) onlineIncome->m_time->SetText(shown);
}

void LongDisplayController::signHandle() {
  engine::Log::Info("LongDisplay: sign-in tapped");
  DailySign::Create();
}

void LongDisplayController::onlineInComeHandle() {
  engine::Log::Info("LongDisplay: online reward tapped");
  onlinesys->ShowPopup();
}

void LongDisplayController::turnTableHandle() {
  engine::Log::Info("LongDisplay: lucky wheel tapped");
  turntable = TurnTable::Open();
}

void LongDisplayController::localtionHandle() {
  engine::Node* map = UiPackageManager::Instance()->localtion.Get();
  if (!map) {
    engine::Log::Warning("LongDisplay: town map tapped, but this level has no town map");
    return;
  }
  engine::Log::Info("LongDisplay: town map opened");
  map->SetActive(true);
}

void LongDisplayController::missionHandle() {
  engine::Log::Info("LongDisplay: daily missions tapped");
  mission = MissionController::Open(missionsys);
}
