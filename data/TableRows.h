/*
 * Turns one column list per sheet into a plain record type: the list expands here into public
 * members and again, where Fields() is defined, into their descriptors. Adding, renaming or moving
 * a column in its list therefore changes the member, its name in the table and its position
 * together. A row is filled through each descriptor's set, which picks the converter from the
 * member's type. Some types add helpers over their columns, such as half-open level ranges, menus
 * and reward lists.
 */
#pragma once
// The row classes of the 39 configuration sheets: one record per sheet, the sheet name followed by
// Row, with the sheet's columns as public fields in column order.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/TableField.h"

// ---- Headquarters rooms -------------------------------------------------------------------------
#define MF_ROW_ManagementRoomRow(F) \
  F(int, CompanyLevel) F(Money, UpgradeMoney) F(float, PerorderIncomeAddition) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// Members are declared as T N{}, so before any cell is read the numbers are zero and TableText is
// nullopt. A column that no cell reaches keeps that state.
struct ManagementRoomRow { MF_TABLE_ROW_MEMBERS(ManagementRoomRow) };

#define MF_ROW_ReceptionUpgradeRow(F) \
  F(int, ReceptionLevel) F(TableText, CompanyDecoration) F(Money, ReceptionUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// An empty CompanyDecoration cell gives an engaged empty string, while a column never set stays
// nullopt.
struct ReceptionUpgradeRow { MF_TABLE_ROW_MEMBERS(ReceptionUpgradeRow) };

#define MF_ROW_SofaUpgradeRow(F) \
  F(int, SofaroomLevel) F(float, SpeedUpHealthRecovery) F(Money, SofaroomUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// Malformed SpeedUpHealthRecovery text is logged and leaves 0, so reading goes on, but an empty or
// unknown DisplayModel throws TableEnumError.
struct SofaUpgradeRow { MF_TABLE_ROW_MEMBERS(SofaUpgradeRow) };

#define MF_ROW_ArcadeUpgradeRow(F) \
  F(int, ArcadeLevel) F(float, SpeedUpHealthRecovery) F(Money, ArcadeUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// The level and price members carry the room's name, so code written for one room's row does not
// compile against another's.
struct ArcadeUpgradeRow { MF_TABLE_ROW_MEMBERS(ArcadeUpgradeRow) };

#define MF_ROW_SaunaUpgradeRow(F) \
  F(int, SaunaLevel) F(float, SpeedUpHealthRecovery) F(Money, SaunaUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// A price of up to 18 digits is read through an int64; a longer one goes to Money::Parse, so 64
// bits are no limit for the column.
struct SaunaUpgradeRow { MF_TABLE_ROW_MEMBERS(SaunaUpgradeRow) };

#define MF_ROW_SpaUpgradeRow(F) \
  F(int, SpaLevel) F(float, SpeedUpHealthRecovery) F(Money, SpaUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// DisplayModel may be a member name or a number. A number that no member has is stored as it
// stands, and the descriptor's isMember is what reveals it.
struct SpaUpgradeRow { MF_TABLE_ROW_MEMBERS(SpaUpgradeRow) };

#define MF_ROW_TrainUpgradeRow(F) \
  F(int, TrainLevel) F(int, DeliverymanMaxNumber) F(Money, TrainUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// DeliverymanMaxNumber is an int, and integer cells are cut at the first point: "5.9" is read as
// 5.
struct TrainUpgradeRow { MF_TABLE_ROW_MEMBERS(TrainUpgradeRow) };

#define MF_ROW_ResearchUpgradeRow(F) \
  F(int, ResearchLevel) F(float, OfflineMoneyUpgrade) F(Money, ResearchUpgradeMoney) \
  F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// OfflineMoneyUpgrade is widened to double for JSON, so a cell of 0.1 shows up there as about
// 0.100000001.
struct ResearchUpgradeRow { MF_TABLE_ROW_MEMBERS(ResearchUpgradeRow) };

#define MF_ROW_CardPoolRow(F) \
  F(int, Level) F(float, RateNormal) F(float, RateAdvanced) F(float, RateRare) F(float, RateLegend) \
  F(float, RateHero) F(Money, UpgradeMoney) F(RoomDisplayModel, DisplayModel) F(TableText, TextDescription)
// The rates are stored as read, without being normalised, so code that draws by them cannot take a
// fixed total for granted.
struct CardPoolRow { MF_TABLE_ROW_MEMBERS(CardPoolRow) };

// ---- Orders and restaurants ---------------------------------------------------------------------
#define MF_ROW_OrderGenerateRateRow(F) \
  F(int, CompanyLevelBegin) F(int, CompanyLevelEnd) F(float, GeneratPerMinitue) F(float, RateNormal) \
  F(float, RateAdvanced) F(float, RateRare) F(float, RateLegend) F(float, RateHero)
// The begin level is included and the end level is not: a row with 1 and 10 matches levels 1 to 9.
// Equal bounds match no level.
struct OrderGenerateRateRow {
  // The expansion ends with the declaration of Fields() and its semicolon, so none follows here.
  MF_TABLE_ROW_MEMBERS(OrderGenerateRateRow)
  bool InRange(int level) const { return CompanyLevelBegin <= level && level < CompanyLevelEnd; }
  // Both bounds form the key, so rows with the same begin but different ends stay distinct; pairs
  // order by begin first.
  std::pair<int, int> Key() const { return {CompanyLevelBegin, CompanyLevelEnd}; }
};

#define MF_ROW_OrderInComeRangeRow(F) \
  F(::Quality, OrderQuality) F(Money, MoneyRangeFirst) F(Money, MoneyRangeSecond)
// The two amounts are kept in column order and are not compared or swapped on reading.
struct OrderInComeRangeRow { MF_TABLE_ROW_MEMBERS(OrderInComeRangeRow) };

#define MF_ROW_CompanyRangeTipsRateRow(F) \
  F(int, CompanyLevelRangeFirst) F(int, CompanyLevelRangeSecond) F(float, TipAdditionRate)
// Neighbouring rows can share a bound because the end is excluded: with 1 to 5 and 5 to 10, level
// 5 falls in the second row alone.
struct CompanyRangeTipsRateRow {
  MF_TABLE_ROW_MEMBERS(CompanyRangeTipsRateRow)
  bool InRange(int level) const { return CompanyLevelRangeFirst <= level && level < CompanyLevelRangeSecond; }
};

#define MF_ROW_RestaurantConfigurationRow(F) \
  F(int, Id) F(TableText, Name) F(TableText, Category) F(TableText, PrimaryModel) \
  F(TableText, NormalFood_1) F(TableText, NormalFood_2) F(TableText, NormalFood_3) \
  F(TableText, AdvancedFood_1) F(TableText, AdvancedFood_2) F(TableText, AdvancedFood_3) \
  F(TableText, RareFood_1) F(TableText, RareFood_2) F(TableText, RareFood_3) \
  F(TableText, LegendFood_1) F(TableText, LegendFood_2) F(TableText, LegendFood_3) \
  F(int, BelongIndex) F(Money, ContractFee) F(int, UpperLimit) F(TableText, DefaultProduceDuration)
// The foods are flat columns, grouped by three in the menu methods. DefaultProduceDuration is
// text, so reading it does no numeric check and whoever uses it must parse it.
struct RestaurantConfigurationRow {
  MF_TABLE_ROW_MEMBERS(RestaurantConfigurationRow)
  std::vector<TableText> MenuNormal() const { return {NormalFood_1, NormalFood_2, NormalFood_3}; }
  // Each call builds a new vector of copied strings, so changing the result leaves the row as it
  // was.
  std::vector<TableText> MenuAdvanced() const { return {AdvancedFood_1, AdvancedFood_2, AdvancedFood_3}; }
  // The list has three entries even when cells are unset, so index 0 stays RareFood_1.
  std::vector<TableText> MenuRare() const { return {RareFood_1, RareFood_2, RareFood_3}; }
  std::vector<TableText> MenuLegend() const { return {LegendFood_1, LegendFood_2, LegendFood_3}; }
  // Nothing for Hero and any other value.
  std::optional<std::vector<TableText>> GetMenuQuality(::Quality quality) const;
};

#define MF_ROW_RestaurantUpgradeRow(F) \
  F(int, RestaurantLevel) F(int, ImproveAppearance) F(int, OrderCeiling) F(float, FoodTime) F(Money, UpgradeMoney)
// An int cell out of range is not clamped: "3000000000" in OrderCeiling is logged as an overflow
// and leaves 0.
struct RestaurantUpgradeRow { MF_TABLE_ROW_MEMBERS(RestaurantUpgradeRow) };

#define MF_ROW_RestaurantModelRow(F) \
  F(int, Id) F(TableText, Name) F(TableText, ModelNomral) F(TableText, ModelAdvanced) F(TableText, ModelRare) \
  F(TableText, ModelLegend) F(TableText, TextDescription)
// The macro turns each identifier into the column's name text, so renaming ModelNomral in code
// also changes its name in Fields().
struct RestaurantModelRow { MF_TABLE_ROW_MEMBERS(RestaurantModelRow) };

#define MF_ROW_RestaurantUnlockRow(F) F(int, SigningOrderNumber) F(::Money, Money)
// The type is written ::Money because the member Money hides it inside the class; the plain name
// would clash.
struct RestaurantUnlockRow { MF_TABLE_ROW_MEMBERS(RestaurantUnlockRow) };

// ---- Branches, road, advertising and towns ------------------------------------------------------
#define MF_ROW_BranchBuildingRow(F) \
  F(int, BranchBuildingNumber) F(::Money, Money) F(TableText, SignTextDescription) \
  F(TableText, UpgradeBranchText) F(TableText, UpgradeRestaurantText)
// Once a member is called Money, any further amount column added to this list must use ::Money
// too.
struct BranchBuildingRow { MF_TABLE_ROW_MEMBERS(BranchBuildingRow) };

#define MF_ROW_BranchBuildingUpgradeRow(F) \
  F(int, Level) F(int, Model) F(Money, UpgradeMoney) F(int, AutoPickingDuration)
// Model is a plain int, not an enumeration, so isMember returns true for whatever number the cell
// holds.
struct BranchBuildingUpgradeRow { MF_TABLE_ROW_MEMBERS(BranchBuildingUpgradeRow) };

#define MF_ROW_RoadFixRow(F) \
  F(int, RoadLevel) F(float, RoadSpeedUp) F(Money, RoadFixMoney) F(TableText, TextDescription)
// A RoadSpeedUp beyond the float range, such as "1e39", becomes infinity without a log line.
struct RoadFixRow { MF_TABLE_ROW_MEMBERS(RoadFixRow) };

#define MF_ROW_AdvertisingUpgradeRow(F) \
  F(int, AdvertisingLevel) F(int, CityADPerformance) F(float, TipMoneyUpgrade) \
  F(Money, AdvertisingUpgradeMoney) F(TableText, TextDescription)
// The column types matter for fractions: "0.5" is read as 0 in CityADPerformance but as 0.5 in
// TipMoneyUpgrade.
struct AdvertisingUpgradeRow { MF_TABLE_ROW_MEMBERS(AdvertisingUpgradeRow) };

#define MF_ROW_RegionPlanRow(F) \
  F(int, CityID) F(TableText, CityName) F(TableText, CityLocal) F(int, RegionNumber) \
  F(TableText, CitySizeDescription) F(TableText, InvestmentProposalDescription) F(Money, InvestmentAmount)
// InvestmentAmount is written to JSON as a string, while CityID and RegionNumber are written as
// numbers.
struct RegionPlanRow { MF_TABLE_ROW_MEMBERS(RegionPlanRow) };

#define MF_ROW_RegionOfflineRow(F) F(int, CompanyLevel) F(Money, CityBackground)
// CityBackground is an amount, read by the Money converter, whatever its name suggests.
struct RegionOfflineRow { MF_TABLE_ROW_MEMBERS(RegionOfflineRow) };

// ---- Riders -------------------------------------------------------------------------------------
#define MF_ROW_DeliveryManQualitySpeedRow(F) F(::Quality, Quality) F(float, DefaultSpeed) F(float, CoefficientSpeed)
// acceleration() is not in the column list, so it has no descriptor and no cell can change it.
struct DeliveryManQualitySpeedRow {
  MF_TABLE_ROW_MEMBERS(DeliveryManQualitySpeedRow)
  // The navigation acceleration given to every rider.
  float acceleration() const { return 99999.0f; }
};

#define MF_ROW_DeliveryManCardPoolRow(F) \
  F(TableText, Name) F(::Quality, Quality) F(TableText, ResourcePath) F(::Sex, Sex)
// ResourcePath is read and listed like the other columns, but ToResourcePath() does not consult
// it, so editing that column leaves the returned path unchanged.
struct DeliveryManCardPoolRow {
  MF_TABLE_ROW_MEMBERS(DeliveryManCardPoolRow)
  // Every rider is made from the one template.
  std::string ToResourcePath() const { return "Prefabs/Role/DeliveryRider"; }
};

#define MF_ROW_DeliveryManUpgradeRow(F) \
  F(int, DeliveryManLevel) F(::Money, Money) F(float, DeliverymanSpeedUpgrade) F(Vehicle, VehicleChanges) \
  F(TableText, ContentDesc) F(TableText, CurrentCarrierDescription) F(TableText, NextCarrierDescription)
// VehicleChanges is an enumeration, so every row needs a value there: an empty cell throws instead
// of falling back to a default.
struct DeliveryManUpgradeRow { MF_TABLE_ROW_MEMBERS(DeliveryManUpgradeRow) };

#define MF_ROW_RecruitmentAmountRow(F) F(int, DeliveryManNumber) F(::Money, Money)
struct RecruitmentAmountRow { MF_TABLE_ROW_MEMBERS(RecruitmentAmountRow) };

// ---- Player level, tasks and texts --------------------------------------------------------------
#define MF_ROW_PlayerLevelUpInfoRow(F) F(int, PlayerLevel) F(std::int64_t, NeedOrder) F(Money, AddMoney)
// NeedOrder is 64 bits wide and may exceed 2147483647; keep it in an int64 when comparing or
// adding.
struct PlayerLevelUpInfoRow { MF_TABLE_ROW_MEMBERS(PlayerLevelUpInfoRow) };

#define MF_ROW_TaskRow(F) \
  F(int, TaskID) F(::TaskType, TaskType) F(Money, TaskReward) F(int, Number) F(int, SubTask) \
  F(TableText, TaskText) F(TaskGuide, Guide)
// Types that differ only in the low byte share a class: 513 and 515 both give 512. Inside the
// class, TaskType means the member, and the enumeration needs ::TaskType.
struct TaskRow {
  MF_TABLE_ROW_MEMBERS(TaskRow)
  // The task kind: the type with its low eight bits cleared.
  int Class() const { return static_cast<int>(TaskType) & ~0xFF; }
};

#define MF_ROW_TextDescriptionRow(F) F(TableText, KeyWord) F(TableText, TextDescription) F(TableText, Comment)
// Text cells are stored untrimmed, so a space around KeyWord is part of the key.
struct TextDescriptionRow { MF_TABLE_ROW_MEMBERS(TextDescriptionRow) };

// ---- Daily features, rewards and the mini-game --------------------------------------------------
#define MF_ROW_DailySignRow(F) \
  F(int, CompanyLevel) F(Money, Day1) F(Money, Day2) F(Money, Day3) F(Money, Day4) F(Money, Day5) \
  F(Money, Day6) F(Money, Day7)
// SlotMoneys() follows the day order from index 0, so day n is at index n - 1.
struct DailySignRow {
  MF_TABLE_ROW_MEMBERS(DailySignRow)
  std::vector<Money> SlotMoneys() const { return {Day1, Day2, Day3, Day4, Day5, Day6, Day7}; }
};

#define MF_ROW_WheelMoneyRow(F) \
  F(int, CompanyLevel) F(Money, Slot1Money) F(Money, Slot2Money) F(Money, Slot3Money) F(Money, Slot4Money) \
  F(Money, Slot5Money) F(Money, Slot6Money)
// The slot order fixes the indexes, Slot1Money at 0 up to Slot6Money at 5.
struct WheelMoneyRow {
  MF_TABLE_ROW_MEMBERS(WheelMoneyRow)
  std::vector<Money> SlotMoneys() const { return {Slot1Money, Slot2Money, Slot3Money, Slot4Money, Slot5Money, Slot6Money}; }
};

#define MF_ROW_OnlineTimeRow(F) F(int, CompanyLevel) F(Money, OnlineTimeMoney)
// Malformed OnlineTimeMoney becomes zero, just like a cell holding 0; the log line tells them
// apart.
struct OnlineTimeRow { MF_TABLE_ROW_MEMBERS(OnlineTimeRow) };

#define MF_ROW_DailyMissionRow(F) \
  F(int, MissionID) F(::MissionType, MissionType) F(int, RequiredAmount) F(TableText, TitleText) \
  F(TableText, TextDescription)
struct DailyMissionRow { MF_TABLE_ROW_MEMBERS(DailyMissionRow) };

#define MF_ROW_DailyMissionRewardRow(F) F(int, CompanyLevel) F(Money, MissionReward) F(Money, AllMissionReward)
struct DailyMissionRewardRow { MF_TABLE_ROW_MEMBERS(DailyMissionRewardRow) };

#define MF_ROW_ClickEventRewardRow(F) F(int, CompanyLevel) F(Money, CompleteReward) F(Money, FailPunish)
// FailPunish keeps the sign of its cell, so whether it is added or subtracted is up to the code
// that applies it.
struct ClickEventRewardRow { MF_TABLE_ROW_MEMBERS(ClickEventRewardRow) };

#define MF_ROW_SlideEventRewardRow(F) F(int, CompanyLevel) F(Money, CompleteReward) F(Money, FailPunish)
// The columns match ClickEventRewardRow, but the separate type gives this sheet its own rowName
// and field table.
struct SlideEventRewardRow { MF_TABLE_ROW_MEMBERS(SlideEventRewardRow) };

#define MF_ROW_SynthesisFoodNumberRow(F) \
  F(int, CompanyLevelBegin) F(int, CompanyLevelEnd) F(int, Number) F(Money, PackageReward)
// A level at or above the highest CompanyLevelEnd matches no row, so a search needs an answer for
// that case.
struct SynthesisFoodNumberRow {
  MF_TABLE_ROW_MEMBERS(SynthesisFoodNumberRow)
  bool InRange(int level) const { return CompanyLevelBegin <= level && level < CompanyLevelEnd; }
};

#define MF_ROW_CityEventDealRow(F) F(int, Level) F(Money, DealMoney)
struct CityEventDealRow { MF_TABLE_ROW_MEMBERS(CityEventDealRow) };

#define MF_ROW_CityEventTriggerRow(F) \
  F(int, RegionNumber) F(TableText, RegionEvent1) F(TableText, RegionEvent2) F(TableText, RegionEvent3) \
  F(TableText, RegionEvent4) F(TableText, RegionEvent5)
// An event column can be nullopt or an empty string, so test for both before using it.
struct CityEventTriggerRow { MF_TABLE_ROW_MEMBERS(CityEventTriggerRow) };
