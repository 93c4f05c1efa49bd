#pragma once
// Older canvas card: the branch and shop upgrades of one built branch.
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Rest;

class RestUpgradeCard : public engine::Component {
public:
  engine::Ref<Rest> selfRest;
  engine::Ref<engine::canvas::Text> TextRestName;
  engine::Ref<engine::canvas::Text> UpgradeRestValue;
  engine::Ref<engine::canvas::Text> SigMerchantValue;
  engine::Ref<engine::canvas::Text> TextRestNum;
  engine::Ref<engine::canvas::Text> TextMerchantNum;
  engine::Ref<engine::canvas::Button> btnUpgradeRest;
  engine::Ref<engine::canvas::Button> btnUpgradeMerchant;
  int maxRestLevel = 0;
  int maxMerchantLevel = 0;

  void Set(Rest* rest);
  // The button actions.
  void UpgradeRest();
  void UpgradeMerchant();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
