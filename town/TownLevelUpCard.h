#pragma once
// Older canvas card: branch and shop level-up of one branch, each button with its row's price.
#include <optional>

#include "data/TableRows.h"
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Rest;

class TownLevelUpCard : public engine::Component {
public:
  engine::Ref<Rest> rest;
  engine::Ref<engine::CanvasText> title;
  engine::Ref<engine::CanvasButton> restLevelUpBtn;
  engine::Ref<engine::CanvasButton> merchantLevelUpBtn;
  engine::Ref<engine::CanvasText> restLevelUpText;
  engine::Ref<engine::CanvasText> merchantLevelUpText;
  // Copies of the rows whose prices the buttons show; none where the table has no row (an unbuilt
  // branch, or past the last level).
  std::optional<BranchBuildingUpgradeRow> restRow;
  std::optional<RestaurantUpgradeRow> merchantRow;
  int restLevel = 0;
  int merchantLevel = 0;

  void LevelUpRest();
  void LevelUpMerchant();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
