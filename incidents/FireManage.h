#pragma once
// Sets a built branch on fire and shows the fire's penalty popup.
#include "incidents/IncidentSpawner.h"

class Fire;
class Rest;

class FireManage : public IncidentSpawner {
public:
  static constexpr const char* kTemplate = "Prefabs/FireSet";
  static constexpr const char* kTitle = "网点楼被烧了！";
  static constexpr const char* kIcon = "ui://7zka63zlqqq9a";

  static FireManage* Instance();

  engine::Ref<engine::Node> fire;

  EventTriggerBase* Create(E_TriggerType type) override;
  // The new fire, or null when no branch is built or the template is missing.
  Fire* MakeFire();
  // The branch that will burn, drawn uniformly from the built ones.
  Rest* QueryPoint();
  void Popup(const Money& punish) override;
};
