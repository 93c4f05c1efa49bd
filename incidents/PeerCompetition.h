#pragma once
// The rival company's advert car: drives from branch to branch until tapped five times or its time
// runs out.
#include "incidents/WalkerIncident.h"

class PeerCompetition : public WalkerIncident {
protected:
  void Start() override;
  IncidentSpawner* Spawner() const override;
  std::string Label() const override { return "对手车"; }
  void ShowReward(const Money& reward) override;
  void SetUpBar() override;
};
