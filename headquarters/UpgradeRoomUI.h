#pragma once
// An older canvas upgrade button of the headquarters. Its action does nothing; no code places it.
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Company;

class UpgradeRoomUI : public engine::Component {
public:
  static constexpr const char* kButtonName = "BtnUpgrade";

  engine::Ref<engine::CanvasButton> btnUpgrade;
  engine::Ref<Company> company;

  void Upgrade();

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  engine::SubscriptionId clickId_ = 0;
};
