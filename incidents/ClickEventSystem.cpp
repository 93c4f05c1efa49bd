#include "incidents/ClickEventSystem.h"

#include "foundation/SceneHelper.h"
#include "incidents/PeerCompetitionManage.h"
#include "incidents/StealFoodManage.h"

ClickEventSystem* ClickEventSystem::Instance() { return SceneHelper::GetOrAddComponent<ClickEventSystem>(); }

void ClickEventSystem::Awake() {
  _stealFoodManage = StealFoodManage::Instance();
  _competitionManage = PeerCompetitionManage::Instance();
}

// Set before the first frame and shared by every loop: a loop restarted by a new branch goes on
// with the kind that was due.
void ClickEventSystem::Start() { flag = true; }

EventTriggerBase* ClickEventSystem::Scheduler(E_TriggerType type) {
  if (HostFull()) return nullptr;
  if (type == E_TriggerType::StealFood) {
    StealFoodManage* m = _stealFoodManage.Get();
    return m ? m->Create(type) : nullptr;
  }
  if (type == E_TriggerType::PeerCompetition) {
    PeerCompetitionManage* m = _competitionManage.Get();
    return m ? m->Create(type) : nullptr;
  }
  isActive = true;
  return nullptr;
}

engine::Routine ClickEventSystem::TriggerEvent() {
  engine::Ref<ClickEventSystem> self(this);
  while (true) {
    co_yield engine::WaitForSeconds{CoolDown("ClickEvent")};
    ClickEventSystem* s = self.Get();
    if (!s) co_return;
    if (s->Cycle(s->flag ? E_TriggerType::StealFood : E_TriggerType::PeerCompetition)) s->flag = !s->flag;
  }
}
