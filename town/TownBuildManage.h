#pragma once
// Older canvas container: one branch upgrade card per built branch, a new one the moment a branch
// is built; when its page closes the town camera glides to the building last upgraded.
#include <string>

#include "foundation/ui/SimpleUI.h"
#include "platform/components/GridLayoutGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class CityManger;
class Rest;

class TownBuildManage : public engine::Component {
public:
  engine::Ref<engine::GridLayoutGroup> selfContent;
  std::string cardPath = "Prefabs/UI/Building/RestUpgradeCard";
  engine::Ref<SimpleUI_Kv::WidgetSwitcher> ParentSwitcher;

  void AddBuildingCard(Rest* rest);
  void CreateTownLevelUpCard();
  void ParentSwitcherOnEvtEnable(bool flag);
  void TownMerchantLevelUpHandler(bool flag);

protected:
  void Start() override;
  void OnDestroy() override;

private:
  engine::Ref<CityManger> city_;
  engine::SubscriptionId restAdded_ = 0;
  engine::SubscriptionId switcherEnabled_ = 0;
};
