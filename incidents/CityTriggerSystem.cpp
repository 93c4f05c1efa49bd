/*
 * Keeps the list of live incidents in step with the create and dispose notifications, sends out a
 * regular clock tick, and runs the schedulers' loops on this component. Awake puts the list's
 * handlers in place before Start calls ActiveSystem, which starts the loops. ActiveSystem can be
 * called again when the branch count changes.
 */
#include "incidents/CityTriggerSystem.h"

#include <algorithm>
#include <string>

#include "data/DateTime.h"
#include "foundation/SceneHelper.h"
#include "incidents/AdEventSystem.h"
#include "incidents/ClickEventSystem.h"
#include "incidents/EventTriggerBase.h"
#include "incidents/SlideEventSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "town/CityManger.h"

CityTriggerSystem* CityTriggerSystem::Instance() { return SceneHelper::GetOrAddComponent<CityTriggerSystem>(); }

void CityTriggerSystem::Awake() {
  OnEventCreate.Subscribe([this](CityTriggerSystem*, EventTriggerBase* trigger) {
    if (!trigger) return;
    // References to destroyed incidents go first, so they take up none of the three places counted
    // below.
    std::erase_if(Triggers, [](const engine::Ref<EventTriggerBase>& t) { return !t; });
    for (const auto& t : Triggers)
      if (t.Get() == trigger) return;
    if (Triggers.size() >= kMaxTriggers) return;
    engine::Log::Info("Triggers数量" + std::to_string(Triggers.size()));
    Triggers.emplace_back(trigger);
  });
  OnEventDispose.Subscribe([this](CityTriggerSystem*, EventTriggerBase* trigger) {
    // An end told twice finds nothing to erase the second time.
    std::erase_if(Triggers, [trigger](const engine::Ref<EventTriggerBase>& t) { return !t || t.Get() == trigger; });
  });
}

void CityTriggerSystem::Start() {
  _cityMgr = CityManger::Instance();
  _adEventSystem = AdEventSystem::Instance();
  _clickEventSystem = ClickEventSystem::Instance();
  _slideEventSystem = SlideEventSystem::Instance();
  ActiveSystem();
  _defaultDuration = _tickDuration = 0.5f;
}

void CityTriggerSystem::Restart(engine::Coroutine& loop, engine::Routine routine) {
  // Without the stop, two loops of one scheduler would run side by side.
  if (loop) StopCoroutine(loop);
  loop = StartCoroutine(std::move(routine));
}

void CityTriggerSystem::ActiveSystem() {
  CityManger* city = CityManger::Instance();
  _restCount = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
  engine::Log::Info("Incidents: " + std::to_string(_restCount) + " built branches");
  // The thresholds rise, so each return also rules out the later kinds: with 4 branches the advert
  // and tap loops start and the swipe loop does not. No city counts as 0 and starts none.
  if (_restCount < kAdBranches) return;
  if (AdEventSystem* ad = AdEventSystem::Instance()) {
    _adEventSystem = ad;
    Restart(_adLoop, ad->TriggerEvent());
  }
  if (_restCount < kClickBranches) return;
  if (ClickEventSystem* click = ClickEventSystem::Instance()) {
    _clickEventSystem = click;
    Restart(_clickLoop, click->TriggerEvent());
  }
  if (_restCount < kSlideBranches) return;
  if (SlideEventSystem* slide = SlideEventSystem::Instance()) {
    _slideEventSystem = slide;
    Restart(_slideLoop, slide->TriggerEvent());
  }
}

std::size_t CityTriggerSystem::LiveCount() const {
  return static_cast<std::size_t>(std::count_if(Triggers.begin(), Triggers.end(), [](const auto& t) { return bool(t); }));
}

// The overshoot is dropped: a long frame gives one tick.
void CityTriggerSystem::Update() {
  // With frames of 0.2 s the remainder goes 0.3, 0.1, -0.1, so the tick comes at 0.6 s.
  _tickDuration -= engine::Time::DeltaTime();
  if (_tickDuration >= 0) return;
  _tickDuration = _defaultDuration;
  OnTick.Raise(this, DateTime::Now().Ticks());
}
