/*
 * Shows the levels and next prices of one branch and its shops, and passes button presses on to
 * that branch. Set must come before Start, because the name is written only there, while Update
 * refreshes the numbers and button states from the branch. The two limits are read once from the
 * tables in Start and stay 0 without them.
 */
#include "town/RestUpgradeCard.h"

#include "data/Calculator.h"
#include "platform/core/Log.h"
#include "town/CanvasCardHelpers.h"
#include "town/Merchant.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"

void RestUpgradeCard::Set(Rest* rest) { selfRest = rest; }

void RestUpgradeCard::Awake() {
  btnUpgradeRest = CanvasCards::Part<engine::CanvasButton>(GetNode(), "UpgradeRest");
  btnUpgradeMerchant = CanvasCards::Part<engine::CanvasButton>(GetNode(), "SigMerchant");
}

void RestUpgradeCard::Start() {
  if (Rest* rest = selfRest.Get()) CanvasCards::SetText(TextRestName, rest->GetNode()->Name());
  engine::Ref<RestUpgradeCard> self(this);
  CanvasCards::OnClick(btnUpgradeRest, [self] {
    if (RestUpgradeCard* card = self.Get()) card->UpgradeRest();
  });
  CanvasCards::OnClick(btnUpgradeMerchant, [self] {
    if (RestUpgradeCard* card = self.Get()) card->UpgradeMerchant();
  });
  if (const DataTablesHelper* t = CanvasCards::Tables()) {
    const DataTables& d = t->dataTables;
    // An empty sheet has no last row: nothing to upgrade to.
    if (d.BranchBuildingUpgrade && !d.BranchBuildingUpgrade->empty())
      maxRestLevel = t->BranchBuildingUpgradeLimit().second->Level;
    if (d.RestaurantUpgrade && !d.RestaurantUpgrade->empty())
      maxMerchantLevel = t->RestaurantUpgradeLimit().second->RestaurantLevel;
  }
}

void RestUpgradeCard::Update() {
  Rest* rest = selfRest.Get();
  if (!rest) return;
  const int level = rest->GetLevel();
  const int shopLevel = rest->GetMerchantLevel();
  CanvasCards::SetText(TextRestNum, CanvasCards::Count(level, maxRestLevel));
  CanvasCards::SetText(TextMerchantNum, CanvasCards::Count(shopLevel, maxMerchantLevel));
  // A level at or past the limit has no price to show: with a limit of 5, level 4 shows the next
  // cost and level 5 shows "Max". A limit of 0 also reads "Max".
  CanvasCards::SetText(UpgradeRestValue,
                       level >= maxRestLevel ? "Max" : Calculator::GoldToString(rest->UpgradeLevelMoney()));
  CanvasCards::SetText(SigMerchantValue, shopLevel >= maxMerchantLevel
                                             ? "Max"
                                             : Calculator::GoldToString(rest->UpgradeLevelMerchantMoney()));
  CanvasCards::SetUsable(btnUpgradeRest, rest->CouldUpgrade());
  CanvasCards::SetUsable(btnUpgradeMerchant, rest->CouldUpgradeMerchant());
}

void RestUpgradeCard::UpgradeRest() {
  Rest* rest = selfRest.Get();
  if (!rest) return;
  // Asked again at the press, since the button state dates from the last Update and this method
  // can also be called directly.
  if (!rest->CouldUpgrade()) {
    engine::Log::Info(rest->GetNode()->Name() + "升级未进行：现在不能升级");
    return;
  }
  rest->LevelUp(false);
  if (SceneQuery* q = SceneQuery::Instance()) q->LastUpgradeBuilding = rest->GetNode();
}

void RestUpgradeCard::UpgradeMerchant() {
  Rest* rest = selfRest.Get();
  if (!rest) return;
  if (!rest->CouldUpgradeMerchant()) {
    engine::Log::Info(rest->GetNode()->Name() + "餐厅升级未进行：现在不能升级");
    return;
  }
  rest->levelUpMerchant();
  // The shop level belongs to the branch as a whole, so the shop registered last stands for the
  // group. An empty list leaves the earlier LastUpgradeBuilding in place.
  const auto& shops = rest->Merchants();
  if (SceneQuery* q = SceneQuery::Instance())
    if (!shops.empty() && shops.back()) q->LastUpgradeBuilding = shops.back()->GetNode();
}
