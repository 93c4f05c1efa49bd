#pragma once
// Places the food thief at a restaurant of a built branch and shows its penalty popup.
#include "incidents/IncidentSpawner.h"

class Merchant;
class StealFood;

class StealFoodManage : public IncidentSpawner {
public:
  static constexpr const char* kTemplate = "Prefabs/Role/XiaoTou/P_Thief";
  static constexpr const char* kTitle = "外卖被偷走了！";
  static constexpr const char* kIcon = "ui://7zka63zlnr35r";

  static StealFoodManage* Instance();

  engine::Ref<engine::Node> _thief;
  int idx = -1;

  EventTriggerBase* Create(E_TriggerType type) override;
  // The new thief, or null when no built branch has a restaurant or the template is missing.
  StealFood* Thief();
  // The restaurant where the next thief goes (a random one of a random built branch); sets idx.
  Merchant* QueryPoint();
  void Popup(const Money& punish) override;
};
