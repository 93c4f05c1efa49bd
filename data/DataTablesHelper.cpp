/*
 * Answers table queries for one town in three ways. Keyed queries go through Find into the cache's
 * dictionaries and give null for an unknown key, range queries go to the cache's scans, and whole
 * lists and first-and-last pairs come straight from dataTables. The cache must therefore be built
 * before keyed and range queries, while the direct ones need only a bound sheet. Results point
 * into the sheet lists and are not copies.
 */
#include "data/DataTablesHelper.h"

#include "platform/core/Log.h"

namespace {

// Without this check an unbuilt cache would look like a sheet that lacks the key, since both
// dictionaries would simply find nothing.
template <class Dict> void RequireBuilt(const DataTablesCache& cache, const Dict&) {
  if (!cache.IsBuilt()) throw engine::NullReferenceError("the table cache is used before it was built");
}

// Null means that no row has exactly this key; there is no fallback to the nearest level. An
// unbound sheet has an empty dictionary after the build, so it also gives null.
template <class R> const R* Find(const DataTablesCache& cache, const IntKeyed<R>& dict, int key) {
  RequireBuilt(cache, dict);
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : it->second;
}

template <class R> const R* Find(const DataTablesCache& cache, const TextKeyed<R>& dict, const TableTextKey& key) {
  RequireBuilt(cache, dict);
  // The dictionary's transparent hash accepts the view directly, so no temporary string is built
  // for the lookup. A key without a value throws here instead of counting as not found.
  auto it = dict.find(key.Get());
  return it == dict.end() ? nullptr : it->second;
}

// Returns the live list without needing the cache. Rows come in file order, including those the
// dictionaries leave out as duplicates or for lack of a key.
template <class R> const std::vector<R>& Whole(const TableList<R>& list, const char* sheet) {
  if (!list) throw engine::NullReferenceError(std::string("sheet ") + sheet + " is not bound");
  return *list;
}

}  // namespace

std::string_view TableTextKey::Get() const {
  if (!v_) throw engine::ArgumentError("a text key without a value");
  return *v_;
}

// Gives the first and last rows in file order, not the smallest and largest keys, so callers that
// want the top level rely on a sorted sheet. With a single row both pointers are the same. An
// unbound or empty sheet throws, so neither pointer is null.
template <class R> DataTablesHelper::Pair<R> DataTablesHelper::Limit(const TableList<R>& list) {
  if (!list) throw engine::NullReferenceError("sheet is not bound");
  if (list->empty()) throw std::out_of_range("index was out of range: the sheet has no rows");
  return {&list->front(), &list->back()};
}

// Unlike the other keyed queries this one returns a reference, so an unknown name throws instead
// of giving null.
const DeliveryManCardPoolRow& DataTablesHelper::QueryMan(TableTextKey Name) const {
  const auto* row = Find(gDataCache, gDataCache.DeliveryManCardPool, Name);
  if (!row) throw TableKeyNotFoundError("the given key '" + std::string(Name.Get()) + "' was not present in DeliveryManCardPool");
  return *row;
}
// The dictionary is keyed by the integer value of the Quality column, hence the cast.
const DeliveryManQualitySpeedRow* DataTablesHelper::QueryQualitySpeedRows(Quality quality) const {
  return Find(gDataCache, gDataCache.DeliveryManQualitySpeed, static_cast<int>(quality));
}
const std::vector<DeliveryManCardPoolRow>& DataTablesHelper::QueryCardPoolRows() const {
  return Whole(dataTables.DeliveryManCardPool, "DeliveryManCardPool");
}
const std::vector<CardPoolRow>& DataTablesHelper::QueryPool() const { return Whole(dataTables.CardPool, "CardPool"); }
const RecruitmentAmountRow* DataTablesHelper::QueryRecruitmentAmountRowByNum(int num) const {
  return Find(gDataCache, gDataCache.RecruitmentAmount, num);
}
const DeliveryManUpgradeRow* DataTablesHelper::QueryDeliveryManUpgradeRow(int level) const {
  return Find(gDataCache, gDataCache.DeliveryManUpgrade, level);
}
// Calculator::DeliveryManSpeedMax takes the second row of this pair as the top speed upgrade.
DataTablesHelper::Pair<DeliveryManUpgradeRow> DataTablesHelper::DeliveryManUpgradeLimit() const {
  return Limit(dataTables.DeliveryManUpgrade);
}

const OrderInComeRangeRow* DataTablesHelper::QueryOrderInComeRangeRowByQuality(Quality quality) const {
  return Find(gDataCache, gDataCache.OrderInComeRange, static_cast<int>(quality));
}
// The level is matched against ranges, and the first row that holds it wins. Here an unbound sheet
// throws, while a keyed query on one gives null.
const CompanyRangeTipsRateRow* DataTablesHelper::QueryCompanyRangeTipsRateRow(int companyLevel) const {
  return gDataCache.GetRangeCompanyRangeTipsRate(companyLevel);
}
// Null when no range holds the level; Calculator::OrderGenerateQuality then falls back to Normal.
const OrderGenerateRateRow* DataTablesHelper::QueryOrderGenerateRateRowByLevel(int company) const {
  return gDataCache.GetRangeOrderGenerateRate(company);
}
const SynthesisFoodNumberRow* DataTablesHelper::QuerySynthesisFoodNumberRowByLevel(int companyLevel) const {
  return gDataCache.GetRangeSynthesisFoodNumber(companyLevel);
}
const BranchBuildingUpgradeRow* DataTablesHelper::QueryBranchBuildingUpgradeRowByLevel(int restLevel) const {
  return Find(gDataCache, gDataCache.BranchBuildingUpgrade, restLevel);
}
DataTablesHelper::Pair<BranchBuildingUpgradeRow> DataTablesHelper::BranchBuildingUpgradeLimit() const {
  return Limit(dataTables.BranchBuildingUpgrade);
}
const RestaurantUpgradeRow* DataTablesHelper::QueryRestaurantUpgradeRowByLevel(int merchantLevel) const {
  return Find(gDataCache, gDataCache.RestaurantUpgrade, merchantLevel);
}
DataTablesHelper::Pair<RestaurantUpgradeRow> DataTablesHelper::RestaurantUpgradeLimit() const {
  return Limit(dataTables.RestaurantUpgrade);
}
// An unknown name gives null, but a key without a value throws, so callers may have to handle
// both.
const RestaurantConfigurationRow* DataTablesHelper::QueryRestaurantConfigurationRowByName(TableTextKey merchantName) const {
  return Find(gDataCache, gDataCache.RestaurantConfiguration, merchantName);
}
const BranchBuildingRow* DataTablesHelper::QueryBranchBuildingRow(int Num) const {
  return Find(gDataCache, gDataCache.BranchBuilding, Num);
}
// The count must equal a row's SigningOrderNumber exactly; counts between two rows give null.
const RestaurantUnlockRow* DataTablesHelper::QueryRestaurantUnlockRowByNum(int count) const {
  return Find(gDataCache, gDataCache.RestaurantUnlock, count);
}
const RestaurantModelRow* DataTablesHelper::QueryRestaurantModelByName(TableTextKey name) const {
  return Find(gDataCache, gDataCache.RestaurantModel, name);
}

const ReceptionUpgradeRow* DataTablesHelper::QueryReceptionUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.ReceptionUpgrade, level);
}
// Returns the ends of the ReceptionUpgrade sheet. Those of the ResearchUpgrade sheet come from
// ResearchUpgrade().
DataTablesHelper::Pair<ReceptionUpgradeRow> DataTablesHelper::ResearchUpgradeLimit() const {
  return Limit(dataTables.ReceptionUpgrade);
}
const SofaUpgradeRow* DataTablesHelper::QuerySofaUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.SofaUpgrade, level);
}
DataTablesHelper::Pair<SofaUpgradeRow> DataTablesHelper::SofaRoomLimit() const { return Limit(dataTables.SofaUpgrade); }
const ArcadeUpgradeRow* DataTablesHelper::QueryArcadeUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.ArcadeUpgrade, level);
}
DataTablesHelper::Pair<ArcadeUpgradeRow> DataTablesHelper::ArcadeRoomLimit() const {
  return Limit(dataTables.ArcadeUpgrade);
}
const SaunaUpgradeRow* DataTablesHelper::QuerySaunaUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.SaunaUpgrade, level);
}
DataTablesHelper::Pair<SaunaUpgradeRow> DataTablesHelper::SaunaRoomLimit() const {
  return Limit(dataTables.SaunaUpgrade);
}
const SpaUpgradeRow* DataTablesHelper::QuerySpaUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.SpaUpgrade, level);
}
DataTablesHelper::Pair<SpaUpgradeRow> DataTablesHelper::SpaRoomLimit() const { return Limit(dataTables.SpaUpgrade); }
const TrainUpgradeRow* DataTablesHelper::QueryTrainUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.TrainUpgrade, level);
}
DataTablesHelper::Pair<TrainUpgradeRow> DataTablesHelper::TrainLimit() const { return Limit(dataTables.TrainUpgrade); }
const ResearchUpgradeRow* DataTablesHelper::QueryResearchUpgradeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.ResearchUpgrade, level);
}
// Despite the plain name this gives the first and last rows, not the row of a level;
// QueryResearchUpgradeRowByLevel does that.
DataTablesHelper::Pair<ResearchUpgradeRow> DataTablesHelper::ResearchUpgrade() const {
  return Limit(dataTables.ResearchUpgrade);
}
const CardPoolRow* DataTablesHelper::QueryCardPoolRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.CardPool, level);
}
DataTablesHelper::Pair<CardPoolRow> DataTablesHelper::CardPoolLimit() const { return Limit(dataTables.CardPool); }
// The key column is CompanyLevel, and Calculator::OrderIncomeTimes passes the Management room's
// level for it.
const ManagementRoomRow* DataTablesHelper::QueryManagementRoomRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.ManagementRoom, level);
}
DataTablesHelper::Pair<ManagementRoomRow> DataTablesHelper::ManagementRoomLimit() const {
  return Limit(dataTables.ManagementRoom);
}

// Calculator::GetExpByLevel needs the rows of two neighbouring levels from here, so a gap in the
// sheet makes it throw for the level after the gap too.
const PlayerLevelUpInfoRow* DataTablesHelper::GetPlayerLevelUpInfo(int playLevel) const {
  return Find(gDataCache, gDataCache.PlayerLevelUpInfo, playLevel);
}
DataTablesHelper::Pair<PlayerLevelUpInfoRow> DataTablesHelper::PlayerLevelLimit() const {
  return Limit(dataTables.PlayerLevelUpInfo);
}
// The argument is matched with the RoadLevel column, so it is a level and not a number of roads.
const RoadFixRow* DataTablesHelper::QueryRoadFixRowByCount(int level) const {
  return Find(gDataCache, gDataCache.RoadFix, level);
}
DataTablesHelper::Pair<RoadFixRow> DataTablesHelper::RoadFixLimit() const { return Limit(dataTables.RoadFix); }
const AdvertisingUpgradeRow* DataTablesHelper::QueryAdvertisingUpgradeByLevel(int Level) const {
  return Find(gDataCache, gDataCache.AdvertisingUpgrade, Level);
}
DataTablesHelper::Pair<AdvertisingUpgradeRow> DataTablesHelper::AdvertisingUpgradeLimit() const {
  return Limit(dataTables.AdvertisingUpgrade);
}
const TextDescriptionRow* DataTablesHelper::QueryTextDescriptionRowByKeyWord(TableTextKey key) const {
  return Find(gDataCache, gDataCache.TextDescription, key);
}
const TaskRow* DataTablesHelper::QueryTaskRowById(int id) const { return Find(gDataCache, gDataCache.Task, id); }
DataTablesHelper::Pair<TaskRow> DataTablesHelper::TaskLineLimit() const { return Limit(dataTables.Task); }
// RegionPlan has no dictionary, so callers get the whole list and search it themselves.
const std::vector<RegionPlanRow>& DataTablesHelper::RegionPlanRows() const {
  return Whole(dataTables.RegionPlan, "RegionPlan");
}
const RegionOfflineRow* DataTablesHelper::QueRegionOfflineRow(int level) const {
  return Find(gDataCache, gDataCache.RegionOffline, level);
}

// The level is compared with the CompanyLevel column, as in the sign-in, online-time and
// mission-reward queries below.
const WheelMoneyRow* DataTablesHelper::QueryWheelMoneyRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.WheelMoney, level);
}
const DailySignRow* DataTablesHelper::QueryDailySignRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.DailySign, level);
}
const OnlineTimeRow* DataTablesHelper::QueryOnlineTimeRowByLevel(int level) const {
  return Find(gDataCache, gDataCache.OnlineTime, level);
}
// Keyed by MissionID, while the matching reward query is keyed by company level; the two numbers
// must not be swapped.
const DailyMissionRow* DataTablesHelper::QueryDailyMissionRowById(int id) const {
  return Find(gDataCache, gDataCache.DailyMission, id);
}
const std::vector<DailyMissionRow>& DataTablesHelper::DailyMissionRows() const {
  return Whole(dataTables.DailyMission, "DailyMission");
}
const DailyMissionRewardRow* DataTablesHelper::QueryDailyMissionRewardRow(int level) const {
  return Find(gDataCache, gDataCache.DailyMissionReward, level);
}
// The lookup throws when the cache is not built; that is logged and turned into null here. A level
// without a row also gives null but logs nothing, so callers must check the pointer either way.
const ClickEventRewardRow* DataTablesHelper::QueryClickEventRewardRow(int level) const {
  try {
    return Find(gDataCache, gDataCache.ClickEventReward, level);
  } catch (const std::exception&) {
    engine::Log::Error("小镇事件异常：获取ClickEvent奖励数据异常");
    return nullptr;
  }
}
// Handles an unbuilt cache as the click query does, so an event without reward data yields null
// and no exception reaches the caller.
const SlideEventRewardRow* DataTablesHelper::QuerySlideEventRewardRow(int level) const {
  try {
    return Find(gDataCache, gDataCache.SlideEventReward, level);
  } catch (const std::exception&) {
    engine::Log::Error("小镇事件异常：获取ySlideEvent奖励数据异常");
    return nullptr;
  }
}
