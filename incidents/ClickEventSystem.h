#pragma once
// The tap scheduler: a food thief and a rival advert car in turn, every "ClickEvent" cool-down.
#include "incidents/EventSystemBase.h"

class StealFoodManage;
class PeerCompetitionManage;

class ClickEventSystem : public EventSystemBase {
public:
  static ClickEventSystem* Instance();

  engine::Ref<StealFoodManage> _stealFoodManage;
  engine::Ref<PeerCompetitionManage> _competitionManage;

  EventTriggerBase* Scheduler(E_TriggerType type) override;
  engine::Routine TriggerEvent() override;

protected:
  void Awake() override;
  void Start() override;
};
