#pragma once
// The level's incident host on "SceneObject": the live incidents and the notifications the main
// screen's incident list listens to. Its schedulers come with the incidents.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class EventTriggerBase;

class CityTriggerSystem : public engine::Component {
public:
  // Gets or adds the host on the level object; null while no level is loaded.
  static CityTriggerSystem* Instance();

  // Built branches at the last activation.
  int _restCount = 0;
  // The live incidents in the order they started; the host's own handlers, subscribed first, keep it.
  std::vector<engine::Ref<EventTriggerBase>> Triggers;
  // Raised by each incident when it starts and when it ends (an end may be told more than once).
  engine::Event<CityTriggerSystem*, EventTriggerBase*> OnEventCreate;
  engine::Event<CityTriggerSystem*, EventTriggerBase*> OnEventDispose;
  engine::Event<CityTriggerSystem*, std::int64_t> OnTick;

  // Starts the incident schedules the number of built branches allows; the schedules come with the
  // incidents, so for now it only counts.
  void ActiveSystem();

protected:
  void Awake() override;
};
