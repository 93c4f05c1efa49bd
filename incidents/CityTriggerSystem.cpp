#include "incidents/CityTriggerSystem.h"

#include <algorithm>

#include "foundation/SceneHelper.h"
#include "incidents/EventTriggerBase.h"
#include "town/CityManger.h"

CityTriggerSystem* CityTriggerSystem::Instance() { return SceneHelper::GetOrAddComponent<CityTriggerSystem>(); }

void CityTriggerSystem::ActiveSystem() {
  CityManger* city = CityManger::Instance();
  _restCount = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
}

void CityTriggerSystem::Awake() {
  OnEventCreate.Subscribe([this](CityTriggerSystem*, EventTriggerBase* trigger) {
    if (!trigger) return;
    for (const auto& t : Triggers)
      if (t.Get() == trigger) return;
    Triggers.emplace_back(trigger);
  });
  OnEventDispose.Subscribe([this](CityTriggerSystem*, EventTriggerBase* trigger) {
    std::erase_if(Triggers, [trigger](const engine::Ref<EventTriggerBase>& t) { return !t || t.Get() == trigger; });
  });
}
