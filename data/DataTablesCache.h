#pragma once
// Dictionaries over one town's keyed sheets, rebuilt from its DataTables, plus the company-level range
// scans. The dictionaries point at the rows of the lists they were built from and keep those lists
// alive, so a sheet bound again is seen by the keyed lookups only after the next rebuild.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/DataTables.h"

struct TableTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class R> using IntKeyed = std::unordered_map<int, const R*>;
template <class R> using TextKeyed = std::unordered_map<std::string, const R*, TableTextHash, std::equal_to<>>;

// The 33 keyed sheets in rebuild order: sheet, key column, Int or Text key.
#define MF_TABLE_KEYED_SHEETS(F)                                                                          \
  F(DeliveryManQualitySpeed, Quality, Int) F(RecruitmentAmount, DeliveryManNumber, Int)                  \
  F(OrderInComeRange, OrderQuality, Int) F(BranchBuildingUpgrade, Level, Int)                            \
  F(RestaurantUpgrade, RestaurantLevel, Int) F(DeliveryManCardPool, Name, Text)                          \
  F(RestaurantConfiguration, Name, Text) F(BranchBuilding, BranchBuildingNumber, Int)                    \
  F(DeliveryManUpgrade, DeliveryManLevel, Int) F(ReceptionUpgrade, ReceptionLevel, Int)                  \
  F(SofaUpgrade, SofaroomLevel, Int) F(ArcadeUpgrade, ArcadeLevel, Int) F(SaunaUpgrade, SaunaLevel, Int)  \
  F(SpaUpgrade, SpaLevel, Int) F(TrainUpgrade, TrainLevel, Int) F(ResearchUpgrade, ResearchLevel, Int)    \
  F(CardPool, Level, Int) F(ManagementRoom, CompanyLevel, Int) F(RestaurantUnlock, SigningOrderNumber, Int) \
  F(PlayerLevelUpInfo, PlayerLevel, Int) F(RoadFix, RoadLevel, Int) F(AdvertisingUpgrade, AdvertisingLevel, Int) \
  F(TextDescription, KeyWord, Text) F(Task, TaskID, Int) F(RestaurantModel, Name, Text)                  \
  F(WheelMoney, CompanyLevel, Int) F(DailySign, CompanyLevel, Int) F(OnlineTime, CompanyLevel, Int)       \
  F(DailyMission, MissionID, Int) F(DailyMissionReward, CompanyLevel, Int)                               \
  F(ClickEventReward, CompanyLevel, Int) F(SlideEventReward, CompanyLevel, Int)                          \
  F(RegionOffline, CompanyLevel, Int)

class DataTablesCache {
  const DataTables* _datas = nullptr;

public:
#define MF_TABLE_DICT_FIELD(S, K, Kind) Kind##Keyed<S##Row> S;
  MF_TABLE_KEYED_SHEETS(MF_TABLE_DICT_FIELD)
#undef MF_TABLE_DICT_FIELD

  // Rebuilds every dictionary from datas and remembers datas for the range scans. Never throws: a
  // duplicate key keeps the first row, a row whose text key has no value is left out and an unbound
  // sheet gives an empty dictionary; each is logged (with town, when given) and makes the result false.
  bool Init(const DataTables& datas, std::string_view town = {});
  bool IsBuilt() const { return _datas != nullptr; }

  // First row in file order whose range holds key; nullptr when none does.
  const CompanyRangeTipsRateRow* GetRangeCompanyRangeTipsRate(int key) const;
  const OrderGenerateRateRow* GetRangeOrderGenerateRate(int key) const;
  const SynthesisFoodNumberRow* GetRangeSynthesisFoodNumber(int key) const;

  // The tables the cache was last built from; throws engine::NullReferenceError before the first build.
  const DataTables& Datas() const;

private:
  std::vector<std::shared_ptr<const void>> builtFrom_;
};
