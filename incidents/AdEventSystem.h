#pragma once
// The advert scheduler: a tornado and a road damage in turn, every "AdEvent" cool-down. Every fresh
// loop begins with a tornado.
#include "incidents/EventSystemBase.h"
#include "platform/core/Object.h"

class TornadoManager;
class RoadDamageManage;

class AdEventSystem : public EventSystemBase {
public:
  static AdEventSystem* Instance();

  engine::Ref<TornadoManager> tornadoSubSystem;
  engine::Ref<RoadDamageManage> roadDamageSubSystem;

  EventTriggerBase* Scheduler(E_TriggerType type) override;
  engine::Routine TriggerEvent() override;

protected:
  void Awake() override;
};
