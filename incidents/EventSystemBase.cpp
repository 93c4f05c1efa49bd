#include "incidents/EventSystemBase.h"

#include "incidents/CityTriggerSystem.h"
#include "incidents/EventCDConfig.h"
#include "platform/core/Log.h"

void EventSystemBase::EventActived(bool resume) {
  if (!resume) {
    if (handler) StopCoroutine(handler);
    handler = engine::Coroutine();
    isActive = true;
    return;
  }
  if (handler) StopCoroutine(handler);
  handler = StartCoroutine(TriggerEvent());
  isActive = false;
}

bool EventSystemBase::Cycle(E_TriggerType type) {
  if (isActive) return false;
  // A cycle that made nothing keeps the scheduler running, so a later cycle can try again.
  if (Scheduler(type)) EventActived(false);
  return true;
}

bool EventSystemBase::HostFull() {
  CityTriggerSystem* host = CityTriggerSystem::Instance();
  return host && host->LiveCount() > 2;
}

float EventSystemBase::CoolDown(const std::string& key) { return TownEventCD::EventCDConfig::Of(key); }
