#pragma once
// The six kinds of daily mission, each counting one kind of game event from the moment it is made
// until Dispose. The level-bound sources (mini-game, headquarters, rider manager) are held by weak
// handle: a source gone with its level is simply not unsubscribed.
#include <memory>
#include <vector>

#include "features/DailyMissionBase.h"
#include "platform/core/Object.h"

class Company;
class DeliveryRider;
class PlayerData;

class MissionMergeGame : public DailyMissionBase {
 public:
  explicit MissionMergeGame(std::shared_ptr<MissionData> data);
  void RewardCount(int count);
};

class MissionOrder : public DailyMissionBase {
 public:
  explicit MissionOrder(std::shared_ptr<MissionData> data);
  void EvtOrderCountAdded(Company* sender, int e);
};

class MissionDeliveryGot : public DailyMissionBase {
 public:
  explicit MissionDeliveryGot(std::shared_ptr<MissionData> data);
  void InstanceOnEvtHiredComplete(DeliveryRider* rider);
};

class MissionDeliveryUpgrade : public DailyMissionBase {
 public:
  explicit MissionDeliveryUpgrade(std::shared_ptr<MissionData> data);
  // A rider counts once however often it is upgraded.
  void EvtUpgrade(DeliveryRider* rider);

  std::vector<engine::Ref<DeliveryRider>> upgrades;  // in memory only
};

class MissionTakeMoney : public DailyMissionBase {
 public:
  explicit MissionTakeMoney(std::shared_ptr<MissionData> data);
  // Every rise of the gold counts.
  void GoldChange(PlayerData& sender, const Money& e);
};

class MissionSpendMoney : public DailyMissionBase {
 public:
  explicit MissionSpendMoney(std::shared_ptr<MissionData> data);
  // Every fall of the gold counts.
  void GoldChange(PlayerData& sender, const Money& e);
};

class DailyMissionFactory {
 public:
  // The kind the record's type names, null for another type; from then on every change of the
  // record marks the global save.
  static std::unique_ptr<DailyMissionBase> Create(const std::shared_ptr<MissionData>& data);
};
