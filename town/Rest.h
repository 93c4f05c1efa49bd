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
#include "views/Popup/UI_ConstructionAndContractingPopup.h"

class Merchant;
class Resident;
class Road;
class Reward;
class HudRestPop;
struct BranchBuildingUpgradeRow;

// The branch's build or upgrade confirmation over its popup view. A confirm or close sets the view's
// closing page and disposes it 0.3 s later; a second confirm or close during that delay does nothing,
// and a failed action leaves the popup open with its message.
class RestConfirmPopup {
public:
  static constexpr float kCloseDelay = 0.3f;
  using View = Popup::UI_ConstructionAndContractingPopup;

  // `view` may be null (no popup package): the guard and the message still work.
  RestConfirmPopup(std::function<bool()> action, std::string failText, std::shared_ptr<View> view = nullptr,
                   std::function<void()> afterConfirm = nullptr);
  // A popup whose view's confirm and close buttons run Confirm and Close.
  static std::shared_ptr<RestConfirmPopup> Open(std::function<bool()> action, std::string failText,
                                                std::shared_ptr<View> view, std::function<void()> afterConfirm);

  // Runs the action once; true when it succeeded and the popup is closing.
  bool Confirm();
  void Close();
  bool Closing() const { return closing_; }
  // The text shown after a failed confirm ("" while none failed).
  const std::string& Message() const { return message_; }
  int Runs() const { return runs_; }
  const std::shared_ptr<View>& GetView() const { return view_; }

private:
  void BeginClose(std::function<void()> then);
  std::function<bool()> action_;
  std::string failText_;
  std::shared_ptr<View> view_;
  std::function<void()> afterConfirm_;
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
  std::unique_ptr<HudRestPop> _HudRestPop;
  engine::Ref<engine::Node> _site;
  std::vector<engine::Ref<Merchant>> lstMerchants;
  std::vector<engine::Ref<Resident>> lstResidents;
  std::vector<engine::Ref<Reward>> pickupLst;
  std::vector<engine::Ref<Road>> Roads;
  // The confirmation popup opened last, if any.
  std::shared_ptr<RestConfirmPopup> popup;
  // The mini-game's settlement object that Call destroys.
  engine::Ref<engine::Node> mergeGameSettlement;

  static constexpr const char* kUpgradeSwitcherIcon = "ui://sn18zihkqb9d2w";

  Rest();
  ~Rest() override;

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
  // The upgrade row of the branch's level, or null.
  const BranchBuildingUpgradeRow* UpgradeRow() const;
  void ReadPickupDuration();
  void OpenCloudArea();
  void PlayFirstParticle();
  // The confirmation view on the UI root, or null when its package is missing.
  std::shared_ptr<RestConfirmPopup::View> MakePopupView();
  void OpenPopup(std::shared_ptr<RestConfirmPopup::View> view, std::function<bool()> action, const std::string& failText);
  void CentreCamera();
  bool pickupRunning_ = false;
  int pickupTicks_ = 0;
};
