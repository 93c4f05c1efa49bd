/*
 * Waits out a cool-down again and again to start a fire cycle, and turns a requested kind into a
 * new incident. Awake fetches the two managers that Scheduler passes the work to. Scheduler
 * answers null when the host is full, a manager is gone or the kind is neither fire nor storm.
 */
#include "incidents/SlideEventSystem.h"

#include "foundation/SceneHelper.h"
#include "incidents/FireManage.h"
#include "incidents/Storm.h"
#include "incidents/StormManage.h"

SlideEventSystem* SlideEventSystem::Instance() { return SceneHelper::GetOrAddComponent<SlideEventSystem>(); }

void SlideEventSystem::Awake() {
  _fireManage = FireManage::Instance();
  _stormManage = StormManage::Instance();
}

EventTriggerBase* SlideEventSystem::Scheduler(E_TriggerType type) {
  if (HostFull()) return nullptr;
  if (type == E_TriggerType::Fire) {
    FireManage* m = _fireManage.Get();
    return m ? m->Create(type) : nullptr;
  }
  if (type == E_TriggerType::Storm) {
    StormManage* m = _stormManage.Get();
    return m ? m->StagnantWater() : nullptr;
  }
  isActive = true;
  return nullptr;
}

engine::Routine SlideEventSystem::TriggerEvent() {
  // Checked after the wait, so the loop ends if the component was destroyed meanwhile.
  engine::Ref<SlideEventSystem> self(this);
  while (true) {
    co_yield engine::WaitForSeconds{CoolDown("SlideEvent")};
    SlideEventSystem* s = self.Get();
    if (!s) co_return;
    s->Cycle(E_TriggerType::Fire);
  }
}
