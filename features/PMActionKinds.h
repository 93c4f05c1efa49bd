#pragma once
// The developer actions. Each kind's public fields are what a script or the panel edits; gold
// moves through the headquarters' plain operation, and every kind that changes the game writes one
// line saying what it did or why it did nothing.
#include <cstdint>
#include <string>
#include <tuple>

#include "data/Money.h"
#include "features/PMAction.h"
#include "headquarters/RoomBase.h"

// Takes the reward of the headquarters' current main-line task.
class AutoTakeMainLineTaskReward : public PMActionOf<AutoTakeMainLineTaskReward> {
public:
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{}; }
};

// Builds up to buildCount branches while fewer than maxCount are built.
class BuildRest : public PMActionOf<BuildRest> {
public:
  int buildCount = 0;
  int maxCount = 100;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(BuildRest, buildCount), SAVE_FIELD(BuildRest, maxCount)};
  }
};

// Draws up to Count cards at the recruitment room's level and hires what the cap and gold allow.
class CallManyDelivery : public PMActionOf<CallManyDelivery> {
public:
  int Count = 0;
  int maxManCount = 100;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(CallManyDelivery, Count), SAVE_FIELD(CallManyDelivery, maxManCount)};
  }
};

// The same with cards of one quality (0 Normal .. 4 Hero).
class CallManyQualityManAction : public PMActionOf<CallManyQualityManAction> {
public:
  int quality = 0;
  int Count = 0;
  int maxManCount = 100;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(CallManyQualityManAction, quality), SAVE_FIELD(CallManyQualityManAction, Count),
                      SAVE_FIELD(CallManyQualityManAction, maxManCount)};
  }
};

class CameraFollowCancelAction : public PMActionOf<CameraFollowCancelAction> {
public:
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{}; }
};

// Raises the player level when the company allows it.
class LevelUpAction : public PMActionOf<LevelUpAction> {
public:
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{}; }
};

// Logs the current town's save record.
class LogDataAction : public PMActionOf<LogDataAction> {
public:
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{}; }
};

// The town camera follows rider nID (from 0) among the riders of one quality; with fewer riders it
// stops following.
class SetCameraFollowAction : public PMActionOf<SetCameraFollowAction> {
public:
  int quality = 0;
  int nID = 0;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SetCameraFollowAction, quality), SAVE_FIELD(SetCameraFollowAction, nID)};
  }
};

// The gold becomes money (set, not added); a negative amount is refused.
class SetMoneyAction : public PMActionOf<SetMoneyAction> {
public:
  Money money{0};
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{SAVE_FIELD(SetMoneyAction, money)}; }
};

class ShowMoneyAction : public PMActionOf<ShowMoneyAction> {
public:
  std::string param;
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{SAVE_FIELD(ShowMoneyAction, param)}; }
};

// Signs up to signCount restaurants while fewer than maxSignCount are signed.
class SignMerchant : public PMActionOf<SignMerchant> {
public:
  int signCount = 0;
  int maxSignCount = 100;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(SignMerchant, signCount), SAVE_FIELD(SignMerchant, maxSignCount)};
  }
};

// Shows or hides the tutorial girl of the older canvas UI.
class ToggleDialogGirlAction : public PMActionOf<ToggleDialogGirlAction> {
public:
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{}; }
};

// Shows or hides the main screen's UI object.
class ToggleUIAction : public PMActionOf<ToggleUIAction> {
public:
  void Do() override;
  static constexpr auto JsonFields() { return std::tuple{}; }
};

// Upgrades one headquarters room up to nCount times while its level is below nMaxCount.
class UpCompanyInsideAction : public PMActionOf<UpCompanyInsideAction> {
public:
  RoomBase::RoomType roomType = RoomBase::RoomType::Management;
  int nCount = 0;
  int nMaxCount = 0;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(UpCompanyInsideAction, roomType), SAVE_FIELD(UpCompanyInsideAction, nCount),
                      SAVE_FIELD(UpCompanyInsideAction, nMaxCount)};
  }
};

// Upgrades the riders in the manager's order, at most Level upgrades in all and none past maxLevel;
// with limitQuality only riders of that quality.
class UpgradeDelivery : public PMActionOf<UpgradeDelivery> {
public:
  int Level = 0;
  int maxLevel = 100;
  int quality = 0;
  bool limitQuality = false;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(UpgradeDelivery, Level), SAVE_FIELD(UpgradeDelivery, maxLevel),
                      SAVE_FIELD(UpgradeDelivery, quality), SAVE_FIELD(UpgradeDelivery, limitQuality)};
  }
};

// Raises the shop level of every built branch up to upgradeCount times, not past maxUpgradeLev.
class UpgradeMerchant : public PMActionOf<UpgradeMerchant> {
public:
  int upgradeCount = 0;
  int maxUpgradeLev = 100;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(UpgradeMerchant, upgradeCount), SAVE_FIELD(UpgradeMerchant, maxUpgradeLev)};
  }
};

// Raises every built branch up to upgradeCount levels, not past maxUpgradeLev.
class UpgradeRest : public PMActionOf<UpgradeRest> {
public:
  int upgradeCount = 0;
  int maxUpgradeLev = 100;
  void Do() override;
  static constexpr auto JsonFields() {
    return std::tuple{SAVE_FIELD(UpgradeRest, upgradeCount), SAVE_FIELD(UpgradeRest, maxUpgradeLev)};
  }
};
