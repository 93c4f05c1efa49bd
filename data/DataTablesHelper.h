#pragma once
// One town's table queries: by key through the cache, by company-level range, whole lists and
// (first, last) row pairs. Keyed and range queries give nullptr for a missing row; only QueryMan fails.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "data/DataTables.h"
#include "data/DataTablesCache.h"

// A text key argument; "no text at all" (nullopt, a null pointer) differs from the empty text.
class TableTextKey {
public:
  TableTextKey(const char* s) { if (s) v_ = std::string_view(s); }
  TableTextKey(std::string_view s) : v_(s) {}
  TableTextKey(const std::string& s) : v_(std::string_view(s)) {}
  TableTextKey(const TableText& s) { if (s) v_ = std::string_view(*s); }
  TableTextKey(std::nullopt_t) {}
  // Throws engine::ArgumentError when there is no text.
  std::string_view Get() const;

private:
  std::optional<std::string_view> v_;
};

// Thrown by QueryMan for a rider name without a row.
class TableKeyNotFoundError : public std::out_of_range {
public:
  explicit TableKeyNotFoundError(const std::string& what) : std::out_of_range(what) {}
};

class DataTablesHelper {
public:
  template <class R> using Pair = std::pair<const R*, const R*>;

  DataTables dataTables;
  DataTablesCache gDataCache;

  DataTablesHelper() = default;
  DataTablesHelper(const DataTablesHelper&) = delete;
  DataTablesHelper& operator=(const DataTablesHelper&) = delete;

  // Riders.
  const DeliveryManCardPoolRow& QueryMan(TableTextKey Name) const;
  const DeliveryManQualitySpeedRow* QueryQualitySpeedRows(Quality quality) const;
  const std::vector<DeliveryManCardPoolRow>& QueryCardPoolRows() const;
  const std::vector<CardPoolRow>& QueryPool() const;
  const RecruitmentAmountRow* QueryRecruitmentAmountRowByNum(int num) const;
  const DeliveryManUpgradeRow* QueryDeliveryManUpgradeRow(int level) const;
  Pair<DeliveryManUpgradeRow> DeliveryManUpgradeLimit() const;

  // Orders, restaurants and branches.
  const OrderInComeRangeRow* QueryOrderInComeRangeRowByQuality(Quality quality) const;
  const CompanyRangeTipsRateRow* QueryCompanyRangeTipsRateRow(int companyLevel) const;
  const OrderGenerateRateRow* QueryOrderGenerateRateRowByLevel(int company) const;
  const SynthesisFoodNumberRow* QuerySynthesisFoodNumberRowByLevel(int companyLevel) const;
  const BranchBuildingUpgradeRow* QueryBranchBuildingUpgradeRowByLevel(int restLevel) const;
  Pair<BranchBuildingUpgradeRow> BranchBuildingUpgradeLimit() const;
  const RestaurantUpgradeRow* QueryRestaurantUpgradeRowByLevel(int merchantLevel) const;
  Pair<RestaurantUpgradeRow> RestaurantUpgradeLimit() const;
  const RestaurantConfigurationRow* QueryRestaurantConfigurationRowByName(TableTextKey merchantName) const;
  const BranchBuildingRow* QueryBranchBuildingRow(int Num) const;
  const RestaurantUnlockRow* QueryRestaurantUnlockRowByNum(int count) const;
  const RestaurantModelRow* QueryRestaurantModelByName(TableTextKey name) const;

  // Headquarters rooms. ResearchUpgradeLimit gives the reception room's rows and ResearchUpgrade the
  // research room's: the names are crossed over and each room uses the one that gives its own sheet.
  const ReceptionUpgradeRow* QueryReceptionUpgradeRowByLevel(int level) const;
  Pair<ReceptionUpgradeRow> ResearchUpgradeLimit() const;
  const SofaUpgradeRow* QuerySofaUpgradeRowByLevel(int level) const;
  Pair<SofaUpgradeRow> SofaRoomLimit() const;
  const ArcadeUpgradeRow* QueryArcadeUpgradeRowByLevel(int level) const;
  Pair<ArcadeUpgradeRow> ArcadeRoomLimit() const;
  const SaunaUpgradeRow* QuerySaunaUpgradeRowByLevel(int level) const;
  Pair<SaunaUpgradeRow> SaunaRoomLimit() const;
  const SpaUpgradeRow* QuerySpaUpgradeRowByLevel(int level) const;
  Pair<SpaUpgradeRow> SpaRoomLimit() const;
  const TrainUpgradeRow* QueryTrainUpgradeRowByLevel(int level) const;
  Pair<TrainUpgradeRow> TrainLimit() const;
  const ResearchUpgradeRow* QueryResearchUpgradeRowByLevel(int level) const;
  Pair<ResearchUpgradeRow> ResearchUpgrade() const;
  const CardPoolRow* QueryCardPoolRowByLevel(int level) const;
  Pair<CardPoolRow> CardPoolLimit() const;
  const ManagementRoomRow* QueryManagementRoomRowByLevel(int level) const;
  Pair<ManagementRoomRow> ManagementRoomLimit() const;

  // Player level, town, tasks and texts.
  const PlayerLevelUpInfoRow* GetPlayerLevelUpInfo(int playLevel) const;
  Pair<PlayerLevelUpInfoRow> PlayerLevelLimit() const;
  const RoadFixRow* QueryRoadFixRowByCount(int level) const;
  Pair<RoadFixRow> RoadFixLimit() const;
  const AdvertisingUpgradeRow* QueryAdvertisingUpgradeByLevel(int Level) const;
  Pair<AdvertisingUpgradeRow> AdvertisingUpgradeLimit() const;
  const TextDescriptionRow* QueryTextDescriptionRowByKeyWord(TableTextKey key) const;
  const TaskRow* QueryTaskRowById(int id) const;
  Pair<TaskRow> TaskLineLimit() const;
  const std::vector<RegionPlanRow>& RegionPlanRows() const;
  const RegionOfflineRow* QueRegionOfflineRow(int level) const;

  // Daily features and incident rewards.
  const WheelMoneyRow* QueryWheelMoneyRowByLevel(int level) const;
  const DailySignRow* QueryDailySignRowByLevel(int level) const;
  const OnlineTimeRow* QueryOnlineTimeRowByLevel(int level) const;
  const DailyMissionRow* QueryDailyMissionRowById(int id) const;
  const std::vector<DailyMissionRow>& DailyMissionRows() const;
  const DailyMissionRewardRow* QueryDailyMissionRewardRow(int level) const;
  // These two log their failure line and give nullptr on any error, also before the first build.
  const ClickEventRewardRow* QueryClickEventRewardRow(int level) const;
  const SlideEventRewardRow* QuerySlideEventRewardRow(int level) const;

private:
  // (element 0, last element); engine::NullReferenceError for an unbound sheet, std::out_of_range for an empty one.
  template <class R> static Pair<R> Limit(const TableList<R>& list);
};
