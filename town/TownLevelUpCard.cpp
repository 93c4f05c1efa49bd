/*
 * Shows two upgrade prices of one branch and passes the button clicks on to it. Awake finds the
 * canvas parts by name, Start looks up the first two rows and wires the clicks, and Update then
 * refreshes the captions and button states every frame. `rest` has to be set before Start, or the
 * rows and the title stay unset.
 */
#include "town/TownLevelUpCard.h"

#include "town/CanvasCardHelpers.h"
#include "town/Rest.h"

namespace {

// Missing tables and a missing row look the same to the caller, and Price turns both into "Max".
std::optional<BranchBuildingUpgradeRow> BranchRow(int level) {
  const DataTablesHelper* t = CanvasCards::Tables();
  const BranchBuildingUpgradeRow* row = t ? t->QueryBranchBuildingUpgradeRowByLevel(level) : nullptr;
  return row ? std::optional(*row) : std::nullopt;
}

std::optional<RestaurantUpgradeRow> ShopRow(int level) {
  const DataTablesHelper* t = CanvasCards::Tables();
  const RestaurantUpgradeRow* row = t ? t->QueryRestaurantUpgradeRowByLevel(level) : nullptr;
  return row ? std::optional(*row) : std::nullopt;
}

// The price in plain digits, or "Max" when there is no row to pay.
template <class Row>
std::string Price(const std::optional<Row>& row) {
  return row ? row->UpgradeMoney.ToString() : "Max";
}

}  // namespace

void TownLevelUpCard::Awake() {
  engine::Node* n = GetNode();
  title = CanvasCards::Part<engine::CanvasText>(n, "AreaTitle");
  restLevelUpBtn = CanvasCards::Part<engine::CanvasButton>(n, "BtnRLU");
  merchantLevelUpBtn = CanvasCards::Part<engine::CanvasButton>(n, "BtnMLU");
  restLevelUpText = CanvasCards::Part<engine::CanvasText>(n, "RLUText");
  merchantLevelUpText = CanvasCards::Part<engine::CanvasText>(n, "MLUText");
}

void TownLevelUpCard::Start() {
  if (Rest* r = rest.Get()) {
    restRow = BranchRow(r->GetLevel());
    merchantRow = ShopRow(r->GetMerchantLevel());
    CanvasCards::SetText(title, r->GetNode()->Name());
  }
  // The handlers keep a Ref instead of `this`, so a click that comes after the card is gone does
  // nothing.
  engine::Ref<TownLevelUpCard> self(this);
  CanvasCards::OnClick(restLevelUpBtn, [self] {
    if (TownLevelUpCard* card = self.Get()) card->LevelUpRest();
  });
  CanvasCards::OnClick(merchantLevelUpBtn, [self] {
    if (TownLevelUpCard* card = self.Get()) card->LevelUpMerchant();
  });
}

// restLevel is the level Update last read, before this upgrade: with 2 stored, success fetches the
// row of level 3.
void TownLevelUpCard::LevelUpRest() {
  if (Rest* r = rest.Get())
    if (r->LevelUp(true)) restRow = BranchRow(restLevel + 1);
}

void TownLevelUpCard::LevelUpMerchant() {
  if (Rest* r = rest.Get())
    if (r->levelUpMerchant()) merchantRow = ShopRow(merchantLevel + 1);
}

void TownLevelUpCard::Update() {
  Rest* r = rest.Get();
  if (!r) return;
  restLevel = r->GetLevel();
  merchantLevel = r->GetMerchantLevel();
  const std::string& name = r->GetNode()->Name();
  CanvasCards::SetText(restLevelUpText, name + "网点升级 (" + Price(restRow) + ")");
  CanvasCards::SetText(merchantLevelUpText, name + "商店升级 (" + Price(merchantRow) + ")");
  CanvasCards::SetUsable(restLevelUpBtn, r->CouldUpgrade());
  CanvasCards::SetUsable(merchantLevelUpBtn, r->CouldUpgradeMerchant());
}
