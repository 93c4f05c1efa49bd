#pragma once
// The main screen's list of live town incidents: one entry per incident with its icon and, for the
// timed kinds, the minutes and seconds left. Tapping an entry goes back to the town view and centres
// the camera on the incident.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ui/UiView.h"
#include "foundation/ui/ViewController.h"
#include "incidents/E_TriggerType.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace fgui {
class GList;
class GObject;
}  // namespace fgui
class CityTriggerSystem;
class EventTriggerBase;

class CityEventTriggerController : public ViewController<UiView> {
public:
  engine::Ref<CityTriggerSystem> eventSystem;
  std::shared_ptr<fgui::GList> list;

  explicit CityEventTriggerController(std::shared_ptr<fgui::GList> eventList);
  ~CityEventTriggerController() override;
  CityEventTriggerController(const CityEventTriggerController&) = delete;
  CityEventTriggerController& operator=(const CityEventTriggerController&) = delete;

  void ItemRenderer(int index, const std::shared_ptr<fgui::GObject>& item);
  void OnEventTriggerCreate(CityTriggerSystem* sender, EventTriggerBase* trigger);
  void OnEventTriggerDispose(CityTriggerSystem* sender, EventTriggerBase* trigger);
  void tickHandler(CityTriggerSystem* sender, std::int64_t ticks);
  // Releases the view and leaves the host.
  void Dispose() override;

  // The entry's icon of a kind; empty for an unknown kind.
  static std::string IconOf(E_TriggerType type);
  // "mm:ss" of a span in whole seconds, without a sign.
  static std::string TimeLeftText(std::int64_t seconds);

private:
  void Refresh();
  void Unsubscribe();
  engine::SubscriptionId createId_ = 0, disposeId_ = 0, tickId_ = 0;
};
