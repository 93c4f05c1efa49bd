/*
 * Alternates tornadoes and road damage, leaving their creation to the two managers fetched in
 * Awake. TriggerEvent keeps the time and the turn, while Scheduler maps a kind to its manager and
 * gives null when the host is full or the manager is gone.
 */
#include "incidents/AdEventSystem.h"

#include "foundation/SceneHelper.h"
#include "incidents/RoadDamageManage.h"
#include "incidents/TornadoManager.h"

AdEventSystem* AdEventSystem::Instance() { return SceneHelper::GetOrAddComponent<AdEventSystem>(); }

void AdEventSystem::Awake() {
  tornadoSubSystem = TornadoManager::Instance();
  roadDamageSubSystem = RoadDamageManage::Instance();
}

EventTriggerBase* AdEventSystem::Scheduler(E_TriggerType type) {
  if (HostFull()) return nullptr;
  if (type == E_TriggerType::Tornado) {
    TornadoManager* m = tornadoSubSystem.Get();
    return m ? m->Create(type) : nullptr;
  }
  if (type == E_TriggerType::RoadDamage) {
    RoadDamageManage* m = roadDamageSubSystem.Get();
    return m ? m->Create(type) : nullptr;
  }
  isActive = true;
  return nullptr;
}

engine::Routine AdEventSystem::TriggerEvent() {
  // The component may be destroyed during a wait, so the loop goes through this reference
  // afterwards and ends when it is empty.
  engine::Ref<AdEventSystem> self(this);
  bool tornado = true;  // each loop's own alternation
  while (true) {
    co_yield engine::WaitForSeconds{CoolDown("AdEvent")};
    AdEventSystem* s = self.Get();
    if (!s) co_return;
    // The turn passes only when Cycle answers true; a tornado that did not come about is tried
    // again after the next cool-down.
    if (s->Cycle(tornado ? E_TriggerType::Tornado : E_TriggerType::RoadDamage)) tornado = !tornado;
  }
}
