#include "incidents/CityTriggerSystem.h"

#include "foundation/SceneHelper.h"

CityTriggerSystem* CityTriggerSystem::Instance() { return SceneHelper::GetOrAddComponent<CityTriggerSystem>(); }
