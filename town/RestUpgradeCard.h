/*
 * Holds the branch, the text and button parts and the level limits that the card's update and its
 * two button actions share.
 */
#pragma once
// Older canvas card: the branch and shop upgrades of one built branch.
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Rest;

class RestUpgradeCard : public engine::Component {
public:
  engine::Ref<Rest> selfRest;
  engine::Ref<engine::CanvasText> TextRestName;
  engine::Ref<engine::CanvasText> UpgradeRestValue;
  engine::Ref<engine::CanvasText> SigMerchantValue;
  engine::Ref<engine::CanvasText> TextRestNum;
  engine::Ref<engine::CanvasText> TextMerchantNum;
  engine::Ref<engine::CanvasButton> btnUpgradeRest;
  engine::Ref<engine::CanvasButton> btnUpgradeMerchant;
  // Last levels in the upgrade tables, filled in Start; 0 until then or when a table is empty.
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
