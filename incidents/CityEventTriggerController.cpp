/*
 * Shows the running incidents as a list of buttons with icon and countdown. The host's create,
 * dispose and tick events all lead to Refresh, which sets the item count to the number of
 * triggers; the list then calls ItemRenderer for each index, which fills in the entry from the
 * trigger at the same place in the host's list. Tapping an entry switches to the town and moves
 * the camera to the incident. Unsubscribe serves both Dispose and the destructor.
 */
#include "incidents/CityEventTriggerController.h"

#include <cstdio>
#include <cstdlib>

#include "data/DateTime.h"
#include "foundation/MainPageController.h"
#include "foundation/SceneHelper.h"
#include "incidents/CityTriggerSystem.h"
#include "incidents/EventTriggerBase.h"
#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/UI.h"
#include "town/EasyCamera.h"
#include "views/TownEvent/UI_BtnEvent.h"

CityEventTriggerController::CityEventTriggerController(std::shared_ptr<fgui::GList> eventList)
    : ViewController<UiView>(std::make_shared<UiView>(eventList)), list(std::move(eventList)) {
  eventSystem = CityTriggerSystem::Instance();
  if (list) {
    // Empties the list before the renderer is set, so entries it came with are dropped without
    // being rendered.
    list->SetNumItems(0);
    list->itemRenderer = [this](int index, std::shared_ptr<fgui::GObject> item) { ItemRenderer(index, item); };
  }
  if (CityTriggerSystem* host = eventSystem.Get()) {
    createId_ = host->OnEventCreate.Subscribe([this](CityTriggerSystem* s, EventTriggerBase* t) { OnEventTriggerCreate(s, t); });
    disposeId_ =
        host->OnEventDispose.Subscribe([this](CityTriggerSystem* s, EventTriggerBase* t) { OnEventTriggerDispose(s, t); });
    tickId_ = host->OnTick.Subscribe([this](CityTriggerSystem* s, std::int64_t ticks) { tickHandler(s, ticks); });
  }
}

CityEventTriggerController::~CityEventTriggerController() {
  Unsubscribe();
  // The renderer captures a bare this, and the list is shared and may outlive the controller.
  if (list) list->itemRenderer = nullptr;
}

void CityEventTriggerController::Unsubscribe() {
  if (CityTriggerSystem* host = eventSystem.Get()) {
    host->OnEventCreate.Unsubscribe(createId_);
    host->OnEventDispose.Unsubscribe(disposeId_);
    host->OnTick.Unsubscribe(tickId_);
  }
  // Cleared because the destructor calls this again after Dispose, and the old ids must not be
  // used twice.
  createId_ = disposeId_ = tickId_ = 0;
}

void CityEventTriggerController::Dispose() {
  Unsubscribe();
  ViewController<UiView>::Dispose();
}

void CityEventTriggerController::OnEventTriggerCreate(CityTriggerSystem*, EventTriggerBase*) { Refresh(); }
void CityEventTriggerController::OnEventTriggerDispose(CityTriggerSystem*, EventTriggerBase*) { Refresh(); }
void CityEventTriggerController::tickHandler(CityTriggerSystem*, std::int64_t) { Refresh(); }

// Setting the count renders every entry again, so the countdowns follow the host's ticks.
void CityEventTriggerController::Refresh() {
  CityTriggerSystem* host = eventSystem.Get();
  if (!list || list->IsDisposed() || !host) return;
  list->SetNumItems(static_cast<int>(host->Triggers.size()));
}

// The icon's address in the TownEvent package, or an empty string for a value outside the six
// kinds.
std::string CityEventTriggerController::IconOf(E_TriggerType type) {
  switch (type) {
    case E_TriggerType::Tornado: return "ui://TownEvent/Tornado";
    case E_TriggerType::RoadDamage: return "ui://TownEvent/RoadDamage";
    case E_TriggerType::StealFood: return "ui://TownEvent/thief";
    case E_TriggerType::PeerCompetition: return "ui://TownEvent/AdvertisingCar";
    case E_TriggerType::Fire: return "ui://TownEvent/CatchFire";
    case E_TriggerType::Storm: return "ui://TownEvent/RoadPonding";
  }
  return {};
}

std::string CityEventTriggerController::TimeLeftText(std::int64_t seconds) {
  // Overdue (a paused game delayed the failure) reads without its sign.
  const std::int64_t s = std::llabs(seconds);
  char text[32];
  // Minutes and seconds only: 125 s gives 125 / 60 % 60 = 2 and 125 % 60 = 5, "02:05". 5 s overdue
  // reads "00:05", and full hours drop out, so 3700 s reads "01:40".
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

void CityEventTriggerController::ItemRenderer(int index, const std::shared_ptr<fgui::GObject>& item) {
  CityTriggerSystem* host = eventSystem.Get();
  auto entry = item ? std::dynamic_pointer_cast<fgui::GComponent>(item) : nullptr;
  // The index comes from the list's item count, which may be older than the host's triggers, so it
  // is checked against the present size.
  if (!host || !entry || index < 0 || index >= static_cast<int>(host->Triggers.size())) return;
  EventTriggerBase* trigger = host->Triggers[static_cast<std::size_t>(index)].Get();
  // A trigger already destroyed but still in the host's list leaves its entry as it was.
  if (!trigger) return;
  auto view = TownEvent::UI_BtnEvent::CreateInstance(entry);
  // The tap may come long after rendering, so the handler holds a Ref and tests it rather than
  // keeping the bare pointer.
  engine::Ref<EventTriggerBase> target = trigger;
  // Set replaces the previous handler. Entries are rendered again on each tick, and added handlers
  // would pile up.
  entry->onClick.Set([target] {
    EventTriggerBase* t = target.Get();
    if (!t) {
      engine::Log::Info("Incident list: that incident is over, nothing to show");
      return;
    }
    if (!SceneHelper::MainCamera()) {
      engine::Log::Info("Incident list: no town camera, nothing to show");
      return;
    }
    auto widget = MainPageController::maintableWidget.lock();
    // Presses the main screen's town button in code, so the town page is chosen before the camera
    // moves.
    if (widget && widget->m_Switch && widget->m_Switch->m_BtnTown)
      if (auto town = std::dynamic_pointer_cast<fgui::GButton>(widget->m_Switch->m_BtnTown->view)) town->FireClick(false);
    if (auto* rig = SceneHelper::MainCamera()->GetNode()->GetComponent<EasyCamera>()) {
      rig->SetCenterPos(t->FocusOnPosition(), true);
      engine::Log::Info("Incident list: camera to " + t->GetNode()->Name());
    }
  });
  if (view->m_icon) view->m_icon->SetUrl(IconOf(trigger->Type));
  if (!view->m_time) return;
  const bool untimed = trigger->Type == E_TriggerType::Tornado || trigger->Type == E_TriggerType::RoadDamage;
  // Tornadoes and road damage show no countdown, nor does an incident without a deadline.
  if (untimed || !trigger->DeadTimeStamp) {
    // Entries are rendered again for whichever trigger holds their index, so a time left by
    // another incident must be wiped.
    view->m_time->SetText("");
    return;
  }
  view->m_time->SetText(TimeLeftText((*trigger->DeadTimeStamp - DateTime::Now()).TotalSeconds()));
}
