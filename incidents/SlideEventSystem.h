#pragma once
// The swipe scheduler: a branch fire every "SlideEvent" cool-down. A flood comes only when asked
// for by kind.
#include "incidents/EventSystemBase.h"

class FireManage;
class StormManage;

class SlideEventSystem : public EventSystemBase {
public:
  static SlideEventSystem* Instance();

  engine::Ref<FireManage> _fireManage;
  engine::Ref<StormManage> _stormManage;

  EventTriggerBase* Scheduler(E_TriggerType type) override;
  engine::Routine TriggerEvent() override;

protected:
  void Awake() override;
};
