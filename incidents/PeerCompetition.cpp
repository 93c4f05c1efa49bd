/*
 * Supplies the rival car's own parts to WalkerIncident, which runs the incident: its kind, its
 * spawner, its label, the bar's setup and the reward display.
 */
#include "incidents/PeerCompetition.h"

#include <exception>

#include "incidents/HudBloodBar.h"
#include "incidents/IncidentEffects.h"
#include "incidents/PeerCompetitionManage.h"
#include "platform/core/Log.h"

void PeerCompetition::Start() {
  Type = E_TriggerType::PeerCompetition;
  WalkerIncident::Start();
}

void PeerCompetition::SetUpBar() {
  GetNode()->SetLocalScale(engine::Vector3::One());
  if (_hudBloodBar) _hudBloodBar->SetFill(1);
}

IncidentSpawner* PeerCompetition::Spawner() const { return PeerCompetitionManage::Instance(); }

void PeerCompetition::ShowReward(const Money& reward) {
  engine::Node* self = GetNode();
  try {
    // The number gets no parent, so it does not move with the car; the smoke is the car's child.
    IncidentEffects::RisingReward(this, nullptr, self->Position() + engine::Vector3{-10, 10, 5}, reward);
    IncidentEffects::Smoke(self, self->Position(), self->Rotation());
  } catch (const std::exception&) {
    engine::Log::Info("小镇事件异常：对手车播放金币特效 与烟雾异常");
  }
  // Only the first child is shrunk out of sight. The car's object has to stay, since this
  // component runs the number's routine.
  if (engine::Node* first = self->GetChild(0)) first->SetLocalScale(engine::Vector3::Zero());
}
