/*
 * Holds the rules for buying road and advertising levels and for reading the bonuses they give.
 * Levels go through Data(), while prices and bonuses are looked up in the tables by the current
 * level on each call. A purchase starts with a check that gives a reason, then pays or logs the
 * refusal, and only after payment raises the level and passes it on to the roads or the
 * advertising manager. Missing data reads as level 0, a missing row as price -1 or bonus 0.
 */
#include "town/SocialImpact.h"

#include "data/Calculator.h"
#include "data/DataManager.h"
#include "data/SaveData.h"
#include "foundation/SceneHelper.h"
#include "headquarters/Company.h"
#include "incidents/AdvertisingMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
const DataTablesHelper* Tables() {
  DataManager* town = DataManager::Instance();
  return town ? &town->DataTablesHelper() : nullptr;
}
}  // namespace

SocialImpact* SocialImpact::Instance() { return SceneHelper::GetOrAddComponent<SocialImpact>(); }

// Uses the record Awake stored, or asks DataManager again when there is none. That second path
// returns a raw pointer out of a temporary shared_ptr, so it is valid only while something else
// owns the record.
SocialImpactData* SocialImpact::Data() const {
  if (data) return data.get();
  DataManager* town = DataManager::Instance();
  return town ? town->GetSocialImpactData(GetNode() ? GetNode()->Name() : "").get() : nullptr;
}

void SocialImpact::Awake() {
  if (DataManager* town = DataManager::Instance()) data = town->GetSocialImpactData(GetNode()->Name());
}

void SocialImpact::Start() {
  defaultRoadLevel = 1;
  defaultAdLevel = 1;
  // A stored level below 1 is raised to 1 and written back, before AdPer below looks up its row by
  // level.
  if (RoadLevel() <= 0) SetRoadLevel(1);
  if (AdLevel() < 1) SetAdLevel(1);
  if (SceneQuery* q = SceneQuery::Instance()) _company = q->QueryCompany();
  // Set before the scenery manager's first frame, which shows every stage up to it.
  if (AdvertisingMgr* adverts = AdvertisingMgr::Instance()) adverts->Stage = static_cast<AdvertingType>(AdPer());
}

int SocialImpact::RoadLevel() const { return Data() ? Data()->RoadLevel() : 0; }
void SocialImpact::SetRoadLevel(int v) {
  if (SocialImpactData* d = Data()) d->SetRoadLevel(v);
}
int SocialImpact::AdLevel() const { return Data() ? Data()->AdLevel() : 0; }
void SocialImpact::SetAdLevel(int v) {
  if (SocialImpactData* d = Data()) d->SetAdLevel(v);
}

void SocialImpact::RoadUnlockNum(int& unlock, int& sum) const {
  unlock = RoadLevel();
  sum = kMaxRoadLevel;
}

void SocialImpact::AdUnlockNum(int& unlock, int& sum) const {
  unlock = AdLevel();
  // Stays 0 when the table is missing or empty. The empty test has to come first, because the
  // limit row is dereferenced without a check.
  sum = 0;
  if (const DataTablesHelper* t = Tables())
    if (t->dataTables.AdvertisingUpgrade && !t->dataTables.AdvertisingUpgrade->empty())
      sum = t->AdvertisingUpgradeLimit().second->AdvertisingLevel;
}

Money SocialImpact::UpgradeRoadCost() const {
  const DataTablesHelper* t = Tables();
  const RoadFixRow* row = t ? t->QueryRoadFixRowByCount(RoadLevel()) : nullptr;
  return row ? row->RoadFixMoney : Money(-1);
}

Money SocialImpact::UpgradeAdCost() const {
  const DataTablesHelper* t = Tables();
  const AdvertisingUpgradeRow* row = t ? t->QueryAdvertisingUpgradeByLevel(AdLevel()) : nullptr;
  return row ? row->AdvertisingUpgradeMoney : Money(-1);
}

namespace {
// The order decides the answer: at the top level the result is Limit even if the table has no
// further price, and -1 is caught before CanPay could take it for a real amount.
UpgradeReason Check(bool atLimit, const Money& price) {
  if (atLimit) return UpgradeReason::Limit;
  if (price == Money(-1)) return UpgradeReason::NotRow;
  return TownWallet::CanPay(price, true) ? UpgradeReason::OK : UpgradeReason::NotEnough;
}
}  // namespace

UpgradeReason SocialImpact::CouldUpgradeRoad() const { return Check(RoadLevel() == kMaxRoadLevel, UpgradeRoadCost()); }

UpgradeReason SocialImpact::CouldUpgradeAd() const {
  int unlock = 0, sum = 0;
  AdUnlockNum(unlock, sum);
  return Check(unlock == sum, UpgradeAdCost());
}

namespace {
const char* Why(UpgradeReason reason) {
  switch (reason) {
    case UpgradeReason::NotRow: return "没有价格";
    case UpgradeReason::NotEnough: return "金币不足";
    case UpgradeReason::Limit: return "已满级";
    default: return "无法升级";
  }
}

// One line per upgrade: what changed, or why nothing did.
bool Upgrade(const char* what, UpgradeReason reason, const Money& price, int level) {
  // Pay is reached only when the reason is OK, so a refused upgrade takes no gold.
  if (reason != UpgradeReason::OK || !TownWallet::Pay(price)) {
    // A check that passed and a payment that failed: the gold went below the price in between.
    engine::Log::Info(std::string(what) + "升级失败：" + Why(reason == UpgradeReason::OK ? UpgradeReason::NotEnough : reason));
    return false;
  }
  // The level passed in is the one before the purchase, hence the + 1: buying from level 1 logs
  // Lv2.
  engine::Log::Info(std::string(what) + "升级到Lv" + std::to_string(level + 1) + "，花费" +
                    Calculator::GoldToString(price));
  return true;
}
}  // namespace

bool SocialImpact::UpgradeRoad() {
  // Price and level are both read before the level is raised; raising it first would charge the
  // price of the next row.
  if (!Upgrade("道路", CouldUpgradeRoad(), UpgradeRoadCost(), RoadLevel())) return false;
  SetRoadLevel(RoadLevel() + 1);
  SceneQuery* q = SceneQuery::Instance();
  // The level is already paid for and stored, so having no registry to repaint from still counts
  // as success.
  if (!q) return true;
  for (const auto& restRef : q->lstRest()) {
    Rest* rest = restRef.Get();
    if (!rest) continue;
    for (const auto& roadRef : rest->Roads) {
      Road* road = roadRef.Get();
      if (!road) continue;
      // RoadLevel() already returns the new level here, because SetRoadLevel ran before the loop.
      road->roadMaterial(RoadLevel());
      if (road->roadDamageKey) road->ChangeDamage(1);
    }
  }
  return true;
}

bool SocialImpact::UpgradeAd() {
  if (!Upgrade("广告", CouldUpgradeAd(), UpgradeAdCost(), AdLevel())) return false;
  SetAdLevel(AdLevel() + 1);
  // Only the new level's stage: stages skipped by a raise come with the next level load.
  if (AdvertisingMgr* adverts = AdvertisingMgr::Instance()) adverts->AddAdverting(static_cast<AdvertingType>(AdPer()));
  return true;
}

// The result doubles as a scenery stage: Start and UpgradeAd cast it to AdvertingType, so the
// table's values have to match that enum.
int SocialImpact::AdPer() const {
  const DataTablesHelper* t = Tables();
  const AdvertisingUpgradeRow* row = t ? t->QueryAdvertisingUpgradeByLevel(AdLevel()) : nullptr;
  return row ? row->CityADPerformance : 0;
}

float SocialImpact::RoadSpeedUp() const {
  const DataTablesHelper* t = Tables();
  const RoadFixRow* row = t ? t->QueryRoadFixRowByCount(RoadLevel()) : nullptr;
  return row ? row->RoadSpeedUp : 0;
}

float SocialImpact::TipMoneyUp() const {
  const DataTablesHelper* t = Tables();
  const AdvertisingUpgradeRow* row = t ? t->QueryAdvertisingUpgradeByLevel(AdLevel()) : nullptr;
  return row ? row->TipMoneyUpgrade : 0;
}
