/*
 * Creates a thief at a random restaurant and opens the popup for its penalty. Create leads to
 * Thief, which gets the starting place from QueryPoint, spawns the node and adds the StealFood
 * component and the tap mark. QueryPoint leaves the branch index in idx and Thief copies it to the
 * incident, so the query has to come first.
 */
#include "incidents/StealFoodManage.h"

#include "data/Calculator.h"
#include "foundation/SceneHelper.h"
#include "incidents/IncidentEffects.h"
#include "incidents/StealFood.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "town/CityManger.h"
#include "town/Merchant.h"
#include "town/Rest.h"

StealFoodManage* StealFoodManage::Instance() { return SceneHelper::GetOrAddComponent<StealFoodManage>(); }

EventTriggerBase* StealFoodManage::Create(E_TriggerType type) {
  return type == E_TriggerType::StealFood ? Thief() : nullptr;
}

Merchant* StealFoodManage::QueryPoint() {
  // idx is overwritten even when the method goes on to return null; a negative value means there
  // is no branch to use.
  idx = RandomBranch();
  CityManger* city = cityMgr.Get();
  if (idx < 0 || !city) return nullptr;
  Rest* rest = city->LstEnableRest[static_cast<std::size_t>(idx)].Get();
  if (!rest || rest->lstMerchants.empty()) return nullptr;
  const int pick = engine::Random::Global().Range(0, static_cast<int>(rest->lstMerchants.size()));
  return rest->lstMerchants[static_cast<std::size_t>(pick)].Get();
}

StealFood* StealFoodManage::Thief() {
  IsOver = false;
  Merchant* at = QueryPoint();
  if (!at) {
    // A branch without restaurants has nowhere for a thief to start.
    engine::Log::Info("Incident 小偷: no restaurant to start at, none made");
    return nullptr;
  }
  engine::Node* thief = Spawn(kTemplate, at->GetNode());
  if (!thief) return nullptr;
  thief->SetName("Thief");
  // Detached after spawning, so the thief is no longer a child of the restaurant's node.
  thief->SetParent(nullptr, true);
  auto* incident = thief->AddComponent<StealFood>();
  // Gives the incident the branch that QueryPoint has just drawn, before another query can change
  // idx.
  incident->restIdx = idx;
  IncidentEffects::Attach(IncidentEffects::kTapMark, thief);
  _thief = thief;
  engine::Log::Info("Incident 小偷 appears at " + at->GetNode()->Name());
  return incident;
}

void StealFoodManage::Popup(const Money& punish) { OpenPenalty("-" + Calculator::GoldToString(punish), std::string(kTitle), std::string(kIcon), true); }
