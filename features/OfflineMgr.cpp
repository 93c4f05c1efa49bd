/*
 * Turns the time since the last stored moment into money and pays it once. Attach adds the
 * component and binds its view, and Start then fills the panel and wires the two buttons. Both
 * buttons end in Collect, one directly and one after an advert, and collected_ lets only the first
 * payment through. End closes the panel and moves on to the daily sign-in. Pausing and quitting
 * write the moment that a later Start reads.
 */
#include "features/OfflineMgr.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>

#include "data/Calculator.h"
#include "features/DailySign.h"
#include "foundation/AdManager.h"
#include "foundation/MainPageController.h"
#include "headquarters/Company.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/device/Calendar.h"
#include "platform/device/Preferences.h"
#include "platform/ui/UI.h"
#include "views/Top/UI_TitleCompanyGold.h"
#include "views/Top/UI_TopNav.h"

namespace {

constexpr std::uint64_t kLocalKind = 0x8000000000000000ull;
// Drops the top two bits; the 62 left are enough for kMaxTicks.
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr std::int64_t kMaxTicks = 3155378975999999999;     // 9999-12-31 23:59:59.9999999
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01

void SetText(const std::shared_ptr<fgui::GTextField>& field, const std::string& text) {
  if (field) field->SetText(text);
}

void OnClick(const std::shared_ptr<UiView>& button, std::function<void()> handler) {
  if (button && button->view) button->view->onClick.Set(std::move(handler));
}

}  // namespace

void OfflineMgr::Attach(engine::Node* node, std::shared_ptr<Revenue::UI_OfflineRevenue> view) {
  if (!node) return;
  auto* mgr = node->AddComponent<OfflineMgr>();
  // Start decides by realView whether there is a panel, so the view must be bound before Start
  // runs.
  mgr->Bind(std::move(view));
}

// A tick is 100 ns, so one millisecond is 10000 ticks.
std::int64_t OfflineMgr::UtcTicksNow() { return kUnixEpochTicks + engine::Calendar::UnixMilliseconds() * 10000; }

// The top bit is also the sign bit, so a stored moment is written as a negative number.
std::string OfflineMgr::Encode(std::int64_t utcTicks) {
  const auto bits = static_cast<std::uint64_t>(utcTicks) | kLocalKind;
  return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> OfflineMgr::Decode(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be a number: "12x" parses as 12 but stops before the end, and is refused.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  const auto bits = static_cast<std::uint64_t>(value);
  // Only the local form this game writes is a moment; "0" is none.
  if ((bits & kLocalKind) == 0) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (ticks <= 0 || ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

void OfflineMgr::StoreMoment() { engine::Preferences::Global().SetString(kPreference, Encode(UtcTicksNow())); }

double OfflineMgr::GetOfflineTime() const {
  const std::string stored = engine::Preferences::Global().GetString(kPreference, "0");
  const std::optional<std::int64_t> then = Decode(stored);
  if (!then) {
    if (stored != "0") engine::Log::Warning("OfflineMgr: the stored moment '" + stored + "' cannot be read; 0 s away");
    return 0;
  }
  const double seconds = static_cast<double>(UtcTicksNow() - *then) / TimeSpan::kTicksPerSecond;
  if (seconds < 0) {
    engine::Log::Warning("OfflineMgr: the stored moment lies ahead of the clock (set back?); 0 s away");
    return 0;
  }
  // Start casts the result to int, so a value beyond INT_MAX must not get through.
  if (seconds > INT_MAX) {
    engine::Log::Warning("OfflineMgr: the stored moment is too far back to count; 0 s away");
    return 0;
  }
  return seconds;
}

// If the rate lookup throws, the rate stays 0 and the panel still opens with nothing to pay. As an
// example, 2.5 a second over 61 s is 152.5, which is cut to 152.
Money OfflineMgr::OfflineReward() const {
  float perSecond = 0;
  try {
    perSecond = Calculator::OffLineIncomeMultiple();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("OfflineMgr: no offline income rate: ") + e.what());
  }
  // Single precision, cut toward zero, as the rate table is meant.
  return Money::FromFloat(std::trunc(perSecond * static_cast<float>(offlineSec)));
}

// Each unit is the total in that unit less what the next larger unit covers. For 93784 s: 1 day,
// 26 - 24 = 2 hours, 1563 - 1560 = 3 minutes and 4 seconds. Leading units are left out below an
// hour and below a day.
std::string OfflineMgr::TimeText(int seconds) {
  const int m = seconds / 60 - (seconds / 3600) * 60;
  const int h = seconds / 3600 - (seconds / 86400) * 24;
  const int d = seconds / 86400;
  const int s = seconds % 60;
  const auto n = [](int v) { return std::to_string(v); };
  if (seconds < 3600) return "您已离线" + n(m) + "分" + n(s) + "秒";
  if (seconds < 86400) return "您已离线" + n(h) + "时" + n(m) + "分" + n(s) + "秒";
  return "您已离线" + n(d) + "日" + n(h) + "时" + n(m) + "分" + n(s) + "秒";
}

void OfflineMgr::Start() {
  if (!realView || !realView->view) return;  // the first start: only the moment is kept
  offlineSec = static_cast<int>(GetOfflineTime());
  SetText(realView->m_TimeText, TimeText(offlineSec));
  SetText(realView->m_ProfitText, "+" + Calculator::GoldToString(OfflineReward()));
  engine::Ref<OfflineMgr> self = this;
  OnClick(realView->m_BtnDouble, [self] {
    if (self) self->PlayAd();
  });
  OnClick(realView->m_BtnReceive, [self] {
    if (self) self->Receive();
  });
  engine::Log::Info("OfflineMgr: " + TimeText(offlineSec) + ", +" + Calculator::GoldToString(OfflineReward()));
}

void OfflineMgr::Receive() { Collect(1); }

void OfflineMgr::PlayAd() {
  // Avoids showing an advert when nothing is left to collect. Collect tests the flag again,
  // because the single button may be used before the advert's callback arrives.
  if (collected_) return;
  engine::Ref<OfflineMgr> self = this;
  // Paid whatever the advert reports.
  AdManager::ShowAd_Express_H([self](bool) {
    if (self) self->Collect(2);
  });
}

void OfflineMgr::Collect(int factor) {
  if (collected_) {
    engine::Log::Info("OfflineMgr: the offline earnings are collected already");
    return;
  }
  Company* company = Company::Instance();
  if (!company) {
    engine::Log::Warning("OfflineMgr: no headquarters to take the offline earnings; the panel stays");
    return;
  }
  // Set only after the headquarters is found, so a press that failed can be repeated, and before
  // the payment, so a second call is turned away.
  collected_ = true;
  const Money reward = OfflineReward() * Money(factor);
  const Money before = company->Gold();
  company->SetGold(before + reward);
  engine::Log::Info("OfflineMgr: offline earnings collected " + (factor == 2 ? std::string("twice") : "once") + ", +" +
                    reward.ToString() + " (" + Calculator::GoldToString(reward) + "), gold " + before.ToString() + " -> " +
                    company->Gold().ToString());
  End();
}

void OfflineMgr::End() {
  if (realView) realView->Dispose();
  if (DailySign::IsFirstThisDay()) DailySign::Create();
  // The title bar's animation is optional: if a link to it is missing, only the animation is
  // skipped.
  if (MainPageController* main = MainPageController::Instance())
    if (main->topNav && main->topNav->m_TitleCompanyGold && main->topNav->m_TitleCompanyGold->m_t1)
      main->topNav->m_TitleCompanyGold->m_t1->Play();
}

// Coming back from a pause writes nothing, so the stored moment stays that of the pause.
void OfflineMgr::OnApplicationPause(bool paused) {
  if (paused) StoreMoment();
}

void OfflineMgr::OnApplicationQuit() { StoreMoment(); }
