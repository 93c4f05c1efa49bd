/*
 * Finds a place for a flood, starts it there and opens the penalty popup. Awake stores the city
 * that QueryPoint draws a branch from, and StagnantWater adds a Storm to the node it returns.
 * SlideEventSystem calls StagnantWater directly, while Create reaches it after checking the kind.
 */
#include "incidents/StormManage.h"

#include "data/Calculator.h"
#include "foundation/SceneHelper.h"
#include "incidents/IncidentPenaltyPopup.h"
#include "incidents/Storm.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "town/CityManger.h"
#include "town/Rest.h"
#include "town/Road.h"

StormManage* StormManage::Instance() { return SceneHelper::GetOrAddComponent<StormManage>(); }

void StormManage::Awake() { cityMgr = CityManger::Instance(); }

EventTriggerBase* StormManage::Create(E_TriggerType type) {
  return type == E_TriggerType::Storm ? StagnantWater() : nullptr;
}

engine::Node* StormManage::QueryPoint() {
  CityManger* city = cityMgr.Get();
  // A missing city counts as zero branches, so one test covers both cases.
  const int n = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
  if (n == 0) return nullptr;
  Rest* rest = city->LstEnableRest[static_cast<std::size_t>(engine::Random::Global().Range(0, n))].Get();
  if (!rest || rest->Roads.empty() || !rest->Roads.front()) return nullptr;
  return rest->Roads.front()->GetNode()->GetChild(0);
}

Storm* StormManage::StagnantWater() {
  engine::Node* at = QueryPoint();
  if (!at) {
    engine::Log::Info("Incident 水灾: no road piece to flood, none made");
    return nullptr;
  }
  // One flood per node. A cleared flood keeps its Storm until the removal delay has run out, so a
  // new one is refused during that time.
  if (at->GetComponent<Storm>()) {
    engine::Log::Info("Incident 水灾: that road is already flooded");
    return nullptr;
  }
  engine::Log::Info("Incident 水灾 at " + at->Path());
  return at->AddComponent<Storm>();
}

void StormManage::Popup(const Money& punish) {
  popup = IncidentPenaltyPopup::Open(Calculator::GoldToString(punish), std::string(kTitle), std::string(kIcon), false,
                                     nullptr);
}
