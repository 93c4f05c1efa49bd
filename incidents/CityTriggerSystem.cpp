#include "incidents/CityTriggerSystem.h"

#include "foundation/SceneHelper.h"
#include "town/CityManger.h"

CityTriggerSystem* CityTriggerSystem::Instance() { return SceneHelper::GetOrAddComponent<CityTriggerSystem>(); }

void CityTriggerSystem::ActiveSystem() {
  CityManger* city = CityManger::Instance();
  _restCount = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
}
