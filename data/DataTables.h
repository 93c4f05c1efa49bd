#pragma once
// One town's 39 configuration sheets. Each list is unset (null) until its sheet is bound; binding a
// sheet again gives it a new list, so rows already handed out (the table cache) stay valid.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "data/TableRows.h"

template <class R> using TableList = std::shared_ptr<std::vector<R>>;

// The sheets in declaration order, which is also the load order.
#define MF_TABLE_SHEETS(F)                                                                            \
  F(ManagementRoom) F(RestaurantConfiguration) F(RestaurantUpgrade) F(RestaurantModel) F(OrderGenerateRate) \
  F(OrderInComeRange) F(CompanyRangeTipsRate) F(RegionPlan) F(ReceptionUpgrade) F(SofaUpgrade) F(ArcadeUpgrade) \
  F(SaunaUpgrade) F(SpaUpgrade) F(TrainUpgrade) F(ResearchUpgrade) F(RoadFix) F(AdvertisingUpgrade)             \
  F(BranchBuildingUpgrade) F(BranchBuilding) F(SynthesisFoodNumber) F(CityEventDeal) F(CityEventTrigger)         \
  F(CardPool) F(RecruitmentAmount) F(DeliveryManQualitySpeed) F(DeliveryManCardPool) F(DeliveryManUpgrade)       \
  F(RestaurantUnlock) F(PlayerLevelUpInfo) F(TextDescription) F(Task) F(WheelMoney) F(DailySign) F(DailyMission) \
  F(DailyMissionReward) F(OnlineTime) F(ClickEventReward) F(SlideEventReward) F(RegionOffline)

class DataTables {
public:
#define MF_TABLE_LIST_FIELD(S) TableList<S##Row> S;
  MF_TABLE_SHEETS(MF_TABLE_LIST_FIELD)
#undef MF_TABLE_LIST_FIELD

  static constexpr std::size_t SheetCount = 39;
  // The sheet names in declaration order.
  static const std::array<std::string_view, SheetCount>& SheetNames();

  // Calls f(name, list) for every sheet in declaration order; list is a TableList<XRow>&.
  template <class F> void ForEachSheet(F&& f) {
#define MF_TABLE_VISIT(S) f(std::string_view(#S), S);
    MF_TABLE_SHEETS(MF_TABLE_VISIT)
#undef MF_TABLE_VISIT
  }
  template <class F> void ForEachSheet(F&& f) const {
#define MF_TABLE_VISIT(S) f(std::string_view(#S), S);
    MF_TABLE_SHEETS(MF_TABLE_VISIT)
#undef MF_TABLE_VISIT
  }
};
