/*
 * Builds the descriptor table behind each row class's Fields() by expanding its column list a
 * second time, and picks a restaurant's menu by quality. Each table is a function-local static, so
 * the first call builds it and later calls return the same object. A row class declared with
 * MF_TABLE_ROW_MEMBERS needs its own expansion here, or a call to its Fields() will not link.
 */
#include "data/TableRows.h"

// The argument is both pasted and turned into text: it selects MF_ROW_ManagementRoomRow and
// becomes rowName. The entry F(int, CompanyLevel) then gives a descriptor named "CompanyLevel"
// with the type name "Int32".
MF_TABLE_ROW_FIELDS(ManagementRoomRow)
MF_TABLE_ROW_FIELDS(ReceptionUpgradeRow)
MF_TABLE_ROW_FIELDS(SofaUpgradeRow)
MF_TABLE_ROW_FIELDS(ArcadeUpgradeRow)
MF_TABLE_ROW_FIELDS(SaunaUpgradeRow)
MF_TABLE_ROW_FIELDS(SpaUpgradeRow)
MF_TABLE_ROW_FIELDS(TrainUpgradeRow)
MF_TABLE_ROW_FIELDS(ResearchUpgradeRow)
MF_TABLE_ROW_FIELDS(CardPoolRow)
MF_TABLE_ROW_FIELDS(OrderGenerateRateRow)
MF_TABLE_ROW_FIELDS(OrderInComeRangeRow)
MF_TABLE_ROW_FIELDS(CompanyRangeTipsRateRow)
MF_TABLE_ROW_FIELDS(RestaurantConfigurationRow)
MF_TABLE_ROW_FIELDS(RestaurantUpgradeRow)
MF_TABLE_ROW_FIELDS(RestaurantModelRow)
MF_TABLE_ROW_FIELDS(RestaurantUnlockRow)
MF_TABLE_ROW_FIELDS(BranchBuildingRow)
MF_TABLE_ROW_FIELDS(BranchBuildingUpgradeRow)
MF_TABLE_ROW_FIELDS(RoadFixRow)
MF_TABLE_ROW_FIELDS(AdvertisingUpgradeRow)
MF_TABLE_ROW_FIELDS(RegionPlanRow)
MF_TABLE_ROW_FIELDS(RegionOfflineRow)
MF_TABLE_ROW_FIELDS(DeliveryManQualitySpeedRow)
MF_TABLE_ROW_FIELDS(DeliveryManCardPoolRow)
MF_TABLE_ROW_FIELDS(DeliveryManUpgradeRow)
MF_TABLE_ROW_FIELDS(RecruitmentAmountRow)
MF_TABLE_ROW_FIELDS(PlayerLevelUpInfoRow)
MF_TABLE_ROW_FIELDS(TaskRow)
MF_TABLE_ROW_FIELDS(TextDescriptionRow)
MF_TABLE_ROW_FIELDS(DailySignRow)
MF_TABLE_ROW_FIELDS(WheelMoneyRow)
MF_TABLE_ROW_FIELDS(OnlineTimeRow)
MF_TABLE_ROW_FIELDS(DailyMissionRow)
MF_TABLE_ROW_FIELDS(DailyMissionRewardRow)
MF_TABLE_ROW_FIELDS(ClickEventRewardRow)
MF_TABLE_ROW_FIELDS(SlideEventRewardRow)
MF_TABLE_ROW_FIELDS(SynthesisFoodNumberRow)
MF_TABLE_ROW_FIELDS(CityEventDealRow)
MF_TABLE_ROW_FIELDS(CityEventTriggerRow)

std::optional<std::vector<TableText>> RestaurantConfigurationRow::GetMenuQuality(::Quality quality) const {
  // A returned list can still hold nullopt entries for foods no cell set, so callers have two
  // levels to check.
  switch (quality) {
    case ::Quality::Normal: return MenuNormal();
    case ::Quality::Advanced: return MenuAdvanced();
    case ::Quality::Rare: return MenuRare();
    case ::Quality::Legend: return MenuLegend();
    default: return std::nullopt;
  }
}
