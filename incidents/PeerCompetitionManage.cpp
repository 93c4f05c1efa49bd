/*
 * Create passes a request for the rival car to PublicityCar, which draws a built branch, spawns
 * the car at its arrival point and gives it the incident component. Clearing IsOver at the start
 * keeps the flag left by the previous popup from ending the new car.
 */
#include "incidents/PeerCompetitionManage.h"

#include "data/Calculator.h"
#include "foundation/SceneHelper.h"
#include "incidents/IncidentEffects.h"
#include "incidents/PeerCompetition.h"
#include "platform/core/Log.h"
#include "town/CityManger.h"
#include "town/Rest.h"

PeerCompetitionManage* PeerCompetitionManage::Instance() {
  return SceneHelper::GetOrAddComponent<PeerCompetitionManage>();
}

EventTriggerBase* PeerCompetitionManage::Create(E_TriggerType type) {
  return type == E_TriggerType::PeerCompetition ? PublicityCar() : nullptr;
}

PeerCompetition* PeerCompetitionManage::PublicityCar() {
  IsOver = false;
  const int i = RandomBranch();
  CityManger* city = cityMgr.Get();
  Rest* rest = i >= 0 && city ? city->LstEnableRest[static_cast<std::size_t>(i)].Get() : nullptr;
  if (!rest) {
    engine::Log::Info("Incident 对手车: no built branch, none made");
    return nullptr;
  }
  // Has to run before ArriveTransform is read; if that is still unset, the branch's own node is
  // used.
  rest->ArrivePosWorld();  // finds the arrival point
  engine::Node* at = rest->ArriveTransform ? rest->ArriveTransform.Get() : rest->GetNode();
  engine::Node* car = Spawn(kTemplate, at);
  if (!car) return nullptr;
  auto* incident = car->AddComponent<PeerCompetition>();
  // Tells the car which branch it starts from, the same index it was spawned at.
  incident->restIdx = i;
  car->SetLocalScale(engine::Vector3::One());
  IncidentEffects::Attach(IncidentEffects::kTapMark, car);
  _car = car;
  engine::Log::Info("Incident 对手车 appears at " + rest->GetNode()->Name());
  return incident;
}

// The empty title and icon keep the package's own, and the closing transition is played. An amount
// formatted as "500" is shown as "-500".
void PeerCompetitionManage::Popup(const Money& punish) { OpenPenalty("-" + Calculator::GoldToString(punish), std::nullopt, std::nullopt, true); }
