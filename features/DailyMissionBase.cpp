/*
 * Keeps a mission's state, reward and progress in the shared record and judges completion against
 * the copied table row. Event handlers of the derived kinds call SetProgress, which stores the
 * value and then lets IsAllComplete move the mission from Running to Complete. GetReward takes it
 * on to Got once the payment has succeeded. Changes made through the setters also mark the global
 * save.
 */
#include "features/DailyMissionBase.h"

#include <utility>

#include "data/GlobalDataManager.h"
#include "headquarters/Company.h"
#include "features/ManagementLevel.h"
#include "platform/core/Log.h"

DailyMissionBase::DailyMissionBase(std::shared_ptr<MissionData> progress) : Data(std::move(progress)) {
  if (DataManager* town = DataManager::Instance()) {
    if (const DailyMissionRow* r = town->DataTablesHelper().QueryDailyMissionRowById(Data->MissionID())) row = *r;
    if (Data->Reward().IsZero())
      if (const DailyMissionRewardRow* reward = town->DataTablesHelper().QueryDailyMissionRewardRow(CompanyLevel()))
        Data->SetReward(reward->MissionReward);
  }
  // Reached also when there is no DataManager to ask, not just when the table lacks the mission.
  if (!row) engine::Log::Warning("DailyMission: no row for mission " + std::to_string(Data->MissionID()) + "; it cannot complete");
}

void DailyMissionBase::Dispose() {
  // The stored function is emptied before it runs, so a second Dispose, such as the destructor's
  // after an explicit one, does nothing.
  if (auto end = std::exchange(unlisten_, nullptr)) end();
}

int DailyMissionBase::CompanyLevel() { return ManagementLevel(); }

MissionState DailyMissionBase::State() const { return Data->State(); }
void DailyMissionBase::SetState(MissionState v) {
  Data->SetState(v);
  GlobalDataManager::SetDirty();
}
Money DailyMissionBase::Reward() const { return Data->Reward(); }
void DailyMissionBase::SetReward(const Money& v) {
  Data->SetReward(v);
  GlobalDataManager::SetDirty();
}

std::pair<Money, int> DailyMissionBase::ProgressValue() const { return {Progress(), Count()}; }

void DailyMissionBase::SetProgress(const Money& v) {
  Data->SetProgress(v);
  GlobalDataManager::SetDirty();
  // Must follow the store, since completion is judged from the record's progress.
  IsAllComplete();
}

std::string DailyMissionBase::TitleText() const { return row && row->TitleText ? *row->TitleText : std::string(); }
std::string DailyMissionBase::Description() const {
  return row && row->TextDescription ? *row->TextDescription : std::string();
}

// The amount itself counts: with 5 required, progress 5 is enough and 4 is not.
bool DailyMissionBase::Reached() const { return row && Progress() >= Money(row->RequiredAmount); }

bool DailyMissionBase::IsAllComplete() {
  // Leaving here keeps a complete or taken mission from being judged again and set back to
  // Running.
  if (State() != MissionState::Running) return true;
  const bool reached = Reached();
  SetState(reached ? MissionState::Complete : MissionState::Running);
  return reached;
}

void DailyMissionBase::GetReward() {
  // Judge once more before paying, so a mission whose progress already suffices can be taken even
  // if no event has come since.
  IsAllComplete();
  if (State() != MissionState::Complete) return;
  // Payment comes before the Got mark: a failed one leaves the mission Complete, so it can be
  // taken later, while a paid one is stopped by the state check above.
  if (!GetRewardImpl()) {
    engine::Log::Warning("DailyMission: no reward to pay for mission " + std::to_string(MissionID()));
    return;
  }
  SetState(MissionState::Got);
  engine::Log::Info("DailyMission: reward of mission " + std::to_string(MissionID()) + " taken");
}

bool DailyMissionBase::GetRewardImpl() {
  Company* company = Company::Instance();
  DataManager* town = DataManager::Instance();
  const DailyMissionRewardRow* reward = town ? town->DataTablesHelper().QueryDailyMissionRewardRow(CompanyLevel()) : nullptr;
  if (!company || !reward) return false;
  company->SetGoldByHand(company->GoldByHand() + reward->MissionReward);
  return true;
}
