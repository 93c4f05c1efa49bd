/*
 * Finds the reward and penalty amounts for the player's level and moves gold at the headquarters.
 * The four lookups differ in table and field but share Field, which turns a missing row into 0
 * gold with a warning. Pay and Charge are separate steps: the caller looks an amount up first and
 * then passes it in.
 */
#include "incidents/IncidentRewards.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "data/GlobalDataManager.h"
#include "headquarters/Company.h"
#include "platform/core/Log.h"
#include "town/SceneQuery.h"

namespace {
// With no player the lookups go on with level 0.
int PlayerLevel() {
  auto player = GlobalDataManager::Player();
  return player ? player->PlayerLevel() : 0;
}

const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}

// Taking the field as a member pointer lets the tap and swipe rows share one fallback. The row is
// null both when the tables are absent and when the level has no row.
template <class Row>
Money Field(const Row* row, Money Row::*field) {
  if (row) return row->*field;
  engine::Log::Warning("Incident: no reward row for player level " + std::to_string(PlayerLevel()) + ", 0 gold");
  return Money(0);
}

// The scene's own company comes first and the singleton is the fallback, so the result is null
// only when neither exists.
Company* Headquarters() {
  SceneQuery* q = SceneQuery::Instance();
  Company* c = q ? q->company() : nullptr;
  return c ? c : Company::Instance();
}
}  // namespace

namespace IncidentRewards {

Money ClickReward() {
  const DataTablesHelper* t = Tables();
  return Field(t ? t->QueryClickEventRewardRow(PlayerLevel()) : nullptr, &ClickEventRewardRow::CompleteReward);
}
Money ClickPunish() {
  const DataTablesHelper* t = Tables();
  return Field(t ? t->QueryClickEventRewardRow(PlayerLevel()) : nullptr, &ClickEventRewardRow::FailPunish);
}
Money SlideReward() {
  const DataTablesHelper* t = Tables();
  return Field(t ? t->QuerySlideEventRewardRow(PlayerLevel()) : nullptr, &SlideEventRewardRow::CompleteReward);
}
Money SlidePunish() {
  const DataTablesHelper* t = Tables();
  return Field(t ? t->QuerySlideEventRewardRow(PlayerLevel()) : nullptr, &SlideEventRewardRow::FailPunish);
}

void Pay(const Money& reward, const std::string& what) {
  Company* company = Headquarters();
  if (!company) {
    engine::Log::Warning("Incident reward " + what + ": no headquarters, nothing paid");
    return;
  }
  const Money before = company->Gold();
  // The reward is added to the by-hand part of the gold, while the log lines compare the total
  // from Gold().
  company->SetGoldByHand(company->GoldByHand() + reward);
  engine::Log::Info("Incident reward " + what + ": +" + Calculator::GoldToString(reward) + ", gold " +
                    before.ToString() + " -> " + company->Gold().ToString());
}

Money Charge(const Money& punish, const std::string& what) {
  Company* company = Headquarters();
  if (!company) {
    engine::Log::Warning("Incident penalty " + what + ": no headquarters, nothing charged");
    return Money(0);
  }
  const Money before = company->Gold();
  company->GoldCost(punish);
  // Measured as the real drop in gold, not copied from `punish`, because the cost stops at 0: with
  // 300 gold and a penalty of 500, the result is 300.
  const Money charged = before - company->Gold();
  engine::Log::Info("Incident penalty " + what + ": -" + Calculator::GoldToString(charged) + ", gold " +
                    before.ToString() + " -> " + company->Gold().ToString());
  return charged;
}

}  // namespace IncidentRewards
