#pragma once
// The offline earnings: at the run's first level the panel says how long the game was away since it
// was last paused or closed and what that time earned; the player collects once, or twice after an
// advert. The moment of every pause and exit goes to the preference "lastOffline", also in a run
// that shows no panel (the first start), so the time after it is not lost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/DateTime.h"
#include "data/Money.h"
#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "views/Revenue/UI_OfflineRevenue.h"

namespace engine {
class Node;
}

class OfflineMgr : public engine::Component, public ViewBindable<Revenue::UI_OfflineRevenue> {
 public:
  static constexpr const char* kPreference = "lastOffline";

  std::shared_ptr<Revenue::UI_OfflineRevenue> realView;
  int offlineSec = 0;  // whole seconds away, computed once at the start

  // The UI package manager's hook: the component on the persistent "OfflineUI", with the panel's view
  // or, at the first start, without one (then it only keeps the moment).
  static void Attach(engine::Node* node, std::shared_ptr<Revenue::UI_OfflineRevenue> view);

  void Bind(std::shared_ptr<Revenue::UI_OfflineRevenue> frame) override { realView = std::move(frame); }
  std::shared_ptr<Revenue::UI_OfflineRevenue> RealView() const override { return realView; }

  // Seconds from the stored moment to now. No stored moment, one that cannot be read, one later than
  // now (the clock was set back) or one too far back to count give 0.
  double GetOfflineTime() const;
  // The earnings of offlineSec at the research room's level now.
  Money OfflineReward() const;
  // The double button: an advert, then twice the earnings.
  void PlayAd();
  // The single button.
  void Receive();
  // The local date and time now.
  static DateTime Now() { return DateTime::Now(); }

  // The panel's line for a time away.
  static std::string TimeText(int seconds);
  // The stored form of an instant: universal ticks since 0001-01-01 with the top bit marking local
  // time, as decimal text.
  static std::string Encode(std::int64_t utcTicks);
  // The universal ticks of a stored text; none for "0", for text that is not a stored moment, or for
  // ticks outside the calendar.
  static std::optional<std::int64_t> Decode(const std::string& text);
  // Universal ticks of the calendar clock now.
  static std::int64_t UtcTicksNow();

  // Writes the moment now.
  static void StoreMoment();

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // Adds the earnings (times factor) as plain income, then closes the panel.
  void Collect(int factor);
  void End();
  bool collected_ = false;
};
