#pragma once
// Floods the first road of a built branch and shows the flood's penalty popup. The schedule loops
// never raise a flood; it comes only when asked for by kind.
#include <memory>

#include "data/Money.h"
#include "incidents/ISubSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CityManger;
class IncidentPenaltyPopup;
class Storm;
namespace engine {
class Node;
}

class StormManage : public engine::Component, public ISubSystem {
public:
  static constexpr const char* kTitle = "发水灾了！";
  static constexpr const char* kIcon = "ui://7zka63zlqqq96";

  static StormManage* Instance();

  engine::Ref<CityManger> cityMgr;
  std::shared_ptr<IncidentPenaltyPopup> popup;

  bool Condition() override { return false; }
  EventTriggerBase* Create(E_TriggerType type) override;
  // The new flood, or null when the chosen branch has no road with a piece.
  Storm* StagnantWater();
  // The object that will flood: the first child of a random built branch's first road.
  engine::Node* QueryPoint();
  void Popup(const Money& punish);

protected:
  void Awake() override;
};
