/*
 * Fills a grid with upgrade cards made from a prefab, and moves the camera when the parent
 * switcher reports false. Start makes cards for the branches already enabled, then subscribes to
 * CityManger for later ones and to the switcher; OnDestroy ends both subscriptions. Either way a
 * branch arrives, its card is made by AddBuildingCard.
 */
#include "town/TownBuildManage.h"

#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "platform/components/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/Rest.h"
#include "town/RestUpgradeCard.h"
#include "town/SceneQuery.h"

void TownBuildManage::Start() {
  CreateTownLevelUpCard();
  engine::Ref<TownBuildManage> self(this);
  if (CityManger* city = CityManger::Instance()) {
    // Kept so that OnDestroy unsubscribes from the very manager that issued the id.
    city_ = city;
    restAdded_ = city->EvtAddRest.Subscribe([self](Rest* rest) {
      if (TownBuildManage* m = self.Get()) m->AddBuildingCard(rest);
    });
  }
  if (SimpleUI_Kv::WidgetSwitcher* s = ParentSwitcher.Get())
    switcherEnabled_ = s->EvtEnable.Subscribe([self](bool flag) {
      if (TownBuildManage* m = self.Get()) m->ParentSwitcherOnEvtEnable(flag);
    });
}

void TownBuildManage::OnDestroy() {
  // Both references are tested, since the manager or the switcher may be gone before this
  // component.
  if (CityManger* city = city_.Get()) city->EvtAddRest.Unsubscribe(restAdded_);
  if (SimpleUI_Kv::WidgetSwitcher* s = ParentSwitcher.Get()) s->EvtEnable.Unsubscribe(switcherEnabled_);
}

void TownBuildManage::AddBuildingCard(Rest* rest) {
  engine::GridLayoutGroup* content = selfContent.Get();
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  auto tpl = ResLoadManager::Instance()->GetPrefab(cardPath);
  // Without the grid or the template there is nowhere, or nothing, to add.
  if (!rest || !content || !loader || !tpl) {
    engine::Log::Warning("TownBuildManage: no card for " + std::string(rest ? rest->GetNode()->Name() : "?") +
                         (tpl ? "" : ", template missing: " + cardPath));
    return;
  }
  // Created directly under the grid's node, which makes the card one of the grid's children.
  engine::Node* made = loader->Instantiate(*tpl, content->GetNode());
  if (!made) return;
  if (auto* card = made->GetComponentInChildren<RestUpgradeCard>(true)) card->Set(rest);
}

void TownBuildManage::CreateTownLevelUpCard() {
  if (CityManger* city = CityManger::Instance()) {
    const auto built = city->LstEnableRest;  // a copy: a card may build nothing, but stay safe
    for (const auto& r : built)
      if (Rest* rest = r.Get()) AddBuildingCard(rest);
  }
}

void TownBuildManage::ParentSwitcherOnEvtEnable(bool flag) {
  // Only false leads to a move. LastUpgradeBuilding is read at that moment and not cleared, so
  // closing the page again without a new upgrade aims at the same building.
  if (flag) return;
  SceneQuery* q = SceneQuery::Instance();
  engine::Node* building = q ? q->LastUpgradeBuilding.Get() : nullptr;
  engine::Camera* camera = SceneHelper::MainCamera();
  if (!building || !camera) return;
  if (auto* rig = camera->GetNode()->GetComponent<EasyCamera>()) rig->SetCenterPos(building->Position(), true);
}

// Follows the same flag rule as ParentSwitcherOnEvtEnable: true is ignored, false drops the
// restaurant effects still waiting.
void TownBuildManage::TownMerchantLevelUpHandler(bool flag) {
  if (flag) return;
  if (SceneQuery* q = SceneQuery::Instance()) q->merchantEffectProcess.Clear();
}
