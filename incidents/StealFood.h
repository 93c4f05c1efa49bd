#pragma once
// The food thief: walks from branch to branch until tapped five times or its time runs out.
#include "incidents/WalkerIncident.h"

class StealFoodManage;

class StealFood : public WalkerIncident {
public:
  static constexpr const char* kLabel = "ui://vw08vbbg6pua1f";

protected:
  void Start() override;
  IncidentSpawner* Spawner() const override;
  std::string Label() const override { return "小偷"; }
  void ShowReward(const Money& reward) override;
  void SetUpBar() override;
};
