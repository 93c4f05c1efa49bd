/*
 * Create answers a request for the fire kind by having MakeFire draw a built branch, spawn the
 * template under its node and put a Fire component on the new object. IsOver is shared with the
 * base spawner: closing the penalty popup sets it, and MakeFire clears it for the next fire.
 */
#include "incidents/FireManage.h"

#include "data/Calculator.h"
#include "foundation/SceneHelper.h"
#include "incidents/Fire.h"
#include "incidents/IncidentEffects.h"
#include "platform/core/Log.h"
#include "town/CityManger.h"
#include "town/Rest.h"

FireManage* FireManage::Instance() { return SceneHelper::GetOrAddComponent<FireManage>(); }

EventTriggerBase* FireManage::Create(E_TriggerType type) { return type == E_TriggerType::Fire ? MakeFire() : nullptr; }

Rest* FireManage::QueryPoint() {
  const int i = RandomBranch();
  CityManger* city = cityMgr.Get();
  // The sign test comes before the cast: -1 turned into a size_t would index far past the list.
  return i >= 0 && city ? city->LstEnableRest[static_cast<std::size_t>(i)].Get() : nullptr;
}

Fire* FireManage::MakeFire() {
  IsOver = false;
  Rest* rest = QueryPoint();
  if (!rest) {
    engine::Log::Info("Incident 火灾: no built branch, none made");
    return nullptr;
  }
  engine::Node* set = Spawn(kTemplate, rest->GetNode());
  if (!set) return nullptr;
  // The mark is a child of the fire's object, so it is removed together with it.
  IncidentEffects::Attach(IncidentEffects::kSwipeMark, set);
  fire = set;
  engine::Log::Info("Incident 火灾 at " + rest->GetNode()->Name());
  return set->AddComponent<Fire>();
}

void FireManage::Popup(const Money& punish) { OpenPenalty(Calculator::GoldToString(punish), std::string(kTitle), std::string(kIcon), false); }
