/*
 * Supplies the thief's own parts of a walking incident: its kind, bar label, spawner and reward
 * effects. The walk itself is left to WalkerIncident.
 */
#include "incidents/StealFood.h"

#include <exception>

#include "incidents/HudBloodBar.h"
#include "incidents/IncidentEffects.h"
#include "incidents/StealFoodManage.h"
#include "platform/core/Log.h"

void StealFood::Start() {
  // Set before the base Start, so the base code runs with the kind in place.
  Type = E_TriggerType::StealFood;
  WalkerIncident::Start();
}

void StealFood::SetUpBar() {
  if (_hudBloodBar && _hudBloodBar->_text) _hudBloodBar->_text->SetUrl(kLabel);
}

IncidentSpawner* StealFood::Spawner() const { return StealFoodManage::Instance(); }

void StealFood::ShowReward(const Money& reward) {
  engine::Node* self = GetNode();
  // Hides the first child by scale; the node stays as the anchor for the effects.
  if (engine::Node* first = self->GetChild(0)) first->SetLocalScale(engine::Vector3::Zero());
  try {
    const engine::Vector3 at = self->Position();
    IncidentEffects::RisingReward(this, self, at + engine::Vector3{-10, 10, 5}, reward);
    IncidentEffects::Smoke(nullptr, at + engine::Vector3{0, 5, 0}, self->Rotation());
  } catch (const std::exception&) {
    engine::Log::Info("小镇事件异常：小偷播放金币特效 与烟雾异常");
  }
}
