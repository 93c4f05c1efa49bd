/*
 * Each kind subscribes to one game event in its constructor and turns what the event reports into
 * a SetProgress call, which stores it and checks completion. The base class holds the
 * unsubscription, so a kind only supplies source, event and handler. DailyMissionFactory picks the
 * kind from the record's type.
 */
#include "features/DailyMissionKinds.h"

#include "data/GlobalDataManager.h"
#include "delivery/DeliverymanMgr.h"
#include "headquarters/Company.h"
#include "merge_game/MergeGameMain3D.h"
#include "town/SceneQuery.h"

namespace {

// Ask HasInstance first, so that looking for the player never touches a missing manager. With a
// null player Listen subscribes to nothing and the money missions do not advance.
std::shared_ptr<PlayerData> Player() { return GlobalDataManager::HasInstance() ? GlobalDataManager::Player() : nullptr; }

}  // namespace

MissionMergeGame::MissionMergeGame(std::shared_ptr<MissionData> data) : DailyMissionBase(std::move(data)) {
  // The handler captures a bare this, which holds because the base destructor ends the
  // subscription. The source must exist by now: Listen ignores a null one and does not try again.
  Listen(MergeGameMain3D::Instance(), &MergeGameMain3D::RewardCount, [this](int count) { RewardCount(count); });
}
void MissionMergeGame::RewardCount(int count) { SetProgress(Progress() + Money(count)); }

MissionOrder::MissionOrder(std::shared_ptr<MissionData> data) : DailyMissionBase(std::move(data)) {
  SceneQuery* query = SceneQuery::Instance();
  // A missing SceneQuery is passed on as a null company, which Listen accepts.
  Listen(query ? query->company() : nullptr, &Company::EvtOrderCountAdded,
         [this](Company* c, int e) { EvtOrderCountAdded(c, e); });
}
void MissionOrder::EvtOrderCountAdded(Company*, int e) { SetProgress(Progress() + Money(e)); }

MissionDeliveryGot::MissionDeliveryGot(std::shared_ptr<MissionData> data) : DailyMissionBase(std::move(data)) {
  Listen(DeliverymanMgr::Instance(), &DeliverymanMgr::EvtHiredComplete,
         [this](DeliveryRider* r) { InstanceOnEvtHiredComplete(r); });
}
void MissionDeliveryGot::InstanceOnEvtHiredComplete(DeliveryRider*) { SetProgress(Progress() + Money(1)); }

MissionDeliveryUpgrade::MissionDeliveryUpgrade(std::shared_ptr<MissionData> data) : DailyMissionBase(std::move(data)) {
  Listen(DeliverymanMgr::Instance(), &DeliverymanMgr::EvtUpgrade, [this](DeliveryRider* r) { EvtUpgrade(r); });
}
// Counts different riders, not upgrades: for a new mission, upgrades of riders A, A and B give
// progress 1, 1 and 2.
void MissionDeliveryUpgrade::EvtUpgrade(DeliveryRider* rider) {
  bool known = false;
  for (const auto& r : upgrades) known = known || (rider && r.Get() == rider);
  if (!known) upgrades.emplace_back(rider);
  SetProgress(Money(static_cast<std::int64_t>(upgrades.size())));
}

MissionTakeMoney::MissionTakeMoney(std::shared_ptr<MissionData> data) : DailyMissionBase(std::move(data)) {
  Listen(Player(), &PlayerData::GoldChange, [this](PlayerData& p, const Money& e) { GoldChange(p, e); });
}
void MissionTakeMoney::GoldChange(PlayerData&, const Money& e) {
  // Only gains count: a change of +50 adds 50, a change of -20 is ignored.
  if (e.Sign() > 0) SetProgress(Progress() + e);
}

MissionSpendMoney::MissionSpendMoney(std::shared_ptr<MissionData> data) : DailyMissionBase(std::move(data)) {
  Listen(Player(), &PlayerData::GoldChange, [this](PlayerData& p, const Money& e) { GoldChange(p, e); });
}
void MissionSpendMoney::GoldChange(PlayerData&, const Money& e) {
  // Losses arrive as negative amounts, so subtracting one raises the progress: a change of -30
  // adds 30.
  if (e.Sign() < 0) SetProgress(Progress() - e);
}

std::unique_ptr<DailyMissionBase> DailyMissionFactory::Create(const std::shared_ptr<MissionData>& data) {
  if (!data) return nullptr;
  std::unique_ptr<DailyMissionBase> mission;
  // There is no default branch: a type outside these cases leaves mission null, and the caller
  // receives that null.
  switch (data->Type()) {
    case MissionType::MergeGame: mission = std::make_unique<MissionMergeGame>(data); break;
    case MissionType::Order: mission = std::make_unique<MissionOrder>(data); break;
    case MissionType::DeliveryGot: mission = std::make_unique<MissionDeliveryGot>(data); break;
    case MissionType::DeliveryUpgrade: mission = std::make_unique<MissionDeliveryUpgrade>(data); break;
    case MissionType::TakeMoney: mission = std::make_unique<MissionTakeMoney>(data); break;
    case MissionType::SpendMoney: mission = std::make_unique<MissionSpendMoney>(data); break;
  }
  // Captures nothing, so the record can keep this callback after the mission object is gone. A
  // record for which no mission was made is left as it was.
  if (mission) data->ValueChanged = [] { GlobalDataManager::SetDirty(); };
  return mission;
}
