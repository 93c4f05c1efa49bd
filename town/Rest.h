#pragma once
// The delivery branch of one town area: built and upgraded at its table prices, owns the area's
// restaurants, residents and roads, and collects the area's tip coins on its own rhythm.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Money.h"
#include "data/SaveData.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"
#include "town/TownWallet.h"

class Merchant;
class Resident;
class Road;
class Reward;

// The branch's build or upgrade confirmation. The view closes 0.3 s after a confirm; a second
// confirm during that delay does nothing, and a failed action leaves the popup open with a message.
class RestConfirmPopup {
public:
  static constexpr float kCloseDelay = 0.3f;

  RestConfirmPopup(std::function<bool()> action, std::string failText) : action_(std::move(action)), failText_(std::move(failText)) {}

  // Runs the action once; true when it succeeded and the popup is closing.
  bool Confirm();
  void Close() { closing_ = true; }
  bool Closing() const { return closing_; }
  // The text shown after a failed confirm ("" while none failed).
  const std::string& Message() const { return message_; }
  int Runs() const { return runs_; }

private:
  std::function<bool()> action_;
  std::string failText_;
  std::string message_;
  bool closing_ = false;
  int runs_ = 0;
};

class Rest : public Building {
public:
  static constexpr float kPickupTick = 1.0f;

  std::shared_ptr<RestData> data;
  int merchantsLevel = 1;
  int ID = 0;
  Money restCost = Money(-1);
  bool isBtnActive = true;
  float autuPickUpDuration = 0;
  engine::Ref<engine::Node> UITarget, BuildUI;
  int maxRestLevel = 0;
  int maxMerchantLevel = 0;
  bool bIsForceTrigger = false;
  bool bForceInvisible = false;
  int mergeUpperLimit = 19;
  engine::Ref<engine::Node> HudPanel;
  engine::Ref<engine::Node> _site;
  std::vector<engine::Ref<Merchant>> lstMerchants;
  std::vector<engine::Ref<Resident>> lstResidents;
  std::vector<engine::Ref<Reward>> pickupLst;
  std::vector<engine::Ref<Road>> Roads;
  // The confirmation popup open now, if any.
  std::shared_ptr<RestConfirmPopup> popup;

  int GetLevel() const { return data ? data->Level() : 0; }
  bool IsUnlock() const { return GetLevel() > 0; }
  bool IsLimit() const { return GetLevel() < maxRestLevel; }
  int GetMerchantLevel() const { return data ? data->MerchantsLevel() : 1; }
  int MerchantNum() const { return static_cast<int>(lstMerchants.size()); }
  int UnlockMerchantNum() const;
  int SignedMerchantNum() const { return UnlockMerchantNum(); }
  Merchant* GetDisableMerchants() const;
  bool CouldSign() const { return GetDisableMerchants() != nullptr; }
  // -1 when there is no row.
  Money GetNextRestCost() const;
  Money GetRestUpgrateCost() const;
  Money GetRestCost() const { return restCost; }
  Money UpgradeLevelMoney() const { return GetRestUpgrateCost(); }
  Money UpgradeLevelMerchantMoney() const;
  bool CouldBuildRest() const;
  bool CouldUpgrade() const;
  bool CouldUpgradeMerchant() const;
  bool RoadStatus() const { return data && data->RoadStatus(); }
  void SetRoadStatus(bool v) {
    if (data) data->SetRoadStatus(v);
  }
  int MergeUpperLimit() const { return mergeUpperLimit; }
  void SetMergeUpperLimit(int v) { mergeUpperLimit = v; }

  void RegisterMerchant(Merchant* merchant);
  const std::vector<engine::Ref<Merchant>>& Merchants() const { return lstMerchants; }
  void RegisterResident(Resident* resident);
  void RegisterRoad(Road* road);
  void AddtoPickupLst(Reward* reward);
  void RemoveFromPickupLst(Reward* reward);

  bool BuildRest();
  bool LevelUp(bool eff);
  bool levelUpMerchant();
  void BuildPopup();
  void UpgradePopup();
  void InitPopup();
  void SelectMerchants();
  void Call();
  void AddRestCard() {}
  void TrySet() {}

  void TouchBuilding() override;
  engine::Routine UpgradeEff() override;
  engine::Routine BuildEff() override;
  virtual void FirstFrame();
  engine::Routine PickUpRewards();
  engine::Routine DelayFrame(float seconds);
  engine::Routine DelayBtnActive(float seconds);

  // Collects the listed coins that still exist; the pick-up routine calls it on its ticks.
  void CollectRewards();
  // Ticks counted by the pick-up routine since its last collection.
  int PickupTicks() const { return pickupTicks_; }

protected:
  void Awake() override;
  void Start() override { FirstFrame(); }
  void Update() override;

private:
  void ReadPickupDuration();
  void OpenCloudArea();
  void PlayFirstParticle();
  void OpenPopup(std::function<bool()> action, const std::string& failText);
  bool pickupRunning_ = false;
  int pickupTicks_ = 0;
};
