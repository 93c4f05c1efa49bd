#pragma once
// A restaurant of an area: signing, the shared shop level, its bubbles and its order loop.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SaveData.h"
#include "data/TableRows.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/tween/Tween.h"
#include "town/Building.h"
#include "town/Rest.h"

class Company;
class DeliveryRider;
class DeliverymanMgr;
class HudMerchantHead;
class HudMerchantPop;
class SceneBuildingGroup;
namespace Popup {
class UI_ConstructionAndContractingPopup;
}

// The signing or upgrade confirmation of a restaurant: its view and the guard that lets one confirm
// through and keeps the popup open when the action fails.
struct MerchantPopup {
  std::shared_ptr<Popup::UI_ConstructionAndContractingPopup> view;
  RestConfirmPopup guard;
};

class Merchant : public Building {
public:
  static constexpr float kPopupCloseDelay = 0.3f;
  static constexpr float kCookTick = 0.1f;
  static constexpr float kFirstOrderDelay = 2.0f;
  static constexpr float kHudScale = 0.08f;

  enum class LevelUpEffectProcess { eff = 1, zhaopai = 2 };

  bool DoOnce = true;
  bool enable = false;  // signed from the start (scene editor)
  long index = 0;
  engine::Ref<Company> company;
  std::shared_ptr<MerchantData> data;
  std::optional<RestaurantConfigurationRow> cfg;
  std::optional<RestaurantUpgradeRow> levelCfg;
  engine::Ref<engine::Node> HudPanel;
  std::shared_ptr<HudMerchantPop> _HudMerchantPop;
  std::shared_ptr<HudMerchantHead> _HudMerchantHead;
  engine::Ref<Rest> rest;
  // Riders called here that have not yet finished taking orders, by name.
  std::map<std::string, engine::Ref<DeliveryRider>> callingmans;
  std::shared_ptr<OrderData> cookingorder;
  engine::Ref<engine::Node> Lv1Point;
  engine::Ref<SceneBuildingGroup> _residents;  // the restaurant's residential group
  engine::TweenPtr tweener, Shoptweener;
  std::vector<engine::Ref<engine::Node>> father;
  // The confirmation popup opened last, if any.
  std::shared_ptr<MerchantPopup> popup;

  // The area's shop level (1 without a branch).
  int ShopLevel() const;
  int maxOrderCount() const { return levelCfg ? levelCfg->OrderCeiling : 0; }
  // The town's invite queue; null while no level is loaded.
  std::vector<engine::Ref<Merchant>>* InviteQueue() const;
  int GetCompleteOrderNum() const { return data ? data->CompleteOrderNum() : 0; }

  bool IsUnlock() const { return data && data->Enable(); }
  bool CouldSignMerchant() const;
  bool CouldUpgrade() const;
  bool MerchantEnable();
  void LevelUp();
  void BeSelect();

  void TouchBuilding() override;
  void TouchBuildingImpl();
  void SignPopup();
  void UpgradePopup();
  void SetModel();
  engine::Routine UpgradeEff() override;
  engine::Routine BuildEff() override;

  // The order loop.
  void StartWork();
  void StopWork();
  engine::Routine GenerateOrder();
  engine::Routine Produce();
  engine::Routine InvateDeliveryman();
  // The hand-over to the arrived rider of that name; the rider waits for it to end.
  engine::Routine DeliverymanArrive(std::string CommingName);
  void SetCookingFood(std::shared_ptr<OrderData> order);
  // An order for a random valid resident whatever the ceiling; none when the town has no valid resident.
  void AddOrder(::Quality quality, float progress);
  void ClearOrder();
  OrderList GetAllCompleteOrder();
  int GetProduceOrderCount() const;
  engine::Routine PassDeliver(engine::Node* target, float duration, ::Quality quality);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void HangSignboards();
  // Shows level model 1..4 without hiding the others.
  void ShowLevelModel(int number);
  void MakeOrder(::Quality quality, float progress);
  void InitPopup();
  void PlaceHud();
  void MakeOrderHead();
  void PickCookingOrder();
  void PopInResidents();
  engine::Routine PopInRoutine(std::vector<engine::Ref<engine::Node>> order);
  engine::Routine PlayFireWork();
  void PlayEffectSign();
  void CenterCamera();
  std::shared_ptr<MerchantPopup> OpenPopup(std::function<bool()> action, std::function<void()> succeeded);

  bool valid_ = false;  // has a configuration row
  engine::Ref<DeliverymanMgr> dismissSource_;
  engine::SubscriptionId dismissSub_ = 0;
};
