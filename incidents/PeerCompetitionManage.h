#pragma once
// Places the rival advert car at a built branch's arrival point and shows its penalty popup.
#include "incidents/IncidentSpawner.h"

class PeerCompetition;

class PeerCompetitionManage : public IncidentSpawner {
public:
  static constexpr const char* kTemplate = "Prefabs/Role/GuangGao/CompetitionCar";

  static PeerCompetitionManage* Instance();

  engine::Ref<engine::Node> _car;

  EventTriggerBase* Create(E_TriggerType type) override;
  // The new car, or null when no branch is built or the template is missing.
  PeerCompetition* PublicityCar();
  void Popup(const Money& punish) override;
};
