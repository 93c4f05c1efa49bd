/*
 * Fills one table list from the text of its sheet, and writes the tables to the log as JSON. Both
 * jobs visit the sheets through ForEachSheet with a generic lambda, because each list has its own
 * row type and is picked by comparing names at run time. Column names and conversions come from
 * the row type's own Fields().
 */
#include "data/ExcelBinder.h"

#include <nlohmann/json.hpp>

#include <string>

#include "data/CSVParse.h"
#include "platform/core/Log.h"

namespace {

template <class R> nlohmann::ordered_json RowsToJson(const TableList<R>& list) {
  // An unbound sheet shows as null, which keeps it apart from a bound sheet without rows, shown as
  // [].
  if (!list) return nullptr;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const R& row : *list) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const auto& f : R::Fields().fields) f.toJson(row, o[std::string(f.name)]);
    rows.push_back(std::move(o));
  }
  return rows;
}

}  // namespace

bool ExcelBinder::BindDatas(std::string_view csvName, std::string_view csvText, DataTables& datas) {
  bool known = false, complete = false;
  datas.ForEachSheet([&](std::string_view name, auto& list) {
    // The visit can't be cut short, so after the match the remaining sheets just return here.
    if (known || name != csvName) return;
    known = true;
    using List = std::remove_reference_t<decltype(list)>;
    // The new list is in place before reading starts, so rows read ahead of an error stay in the
    // table. Anyone still sharing the old list keeps its rows unchanged.
    list = std::make_shared<typename List::element_type>();
    try {
      CSVParse::LoadObject(csvName, csvText, *list);
      // Reached only if LoadObject didn't throw, so a sheet that stopped early returns false
      // although its name was known.
      complete = true;
    } catch (const std::exception& e) {
      // The preload counts this sheet as done either way; the error must not escape its job.
      engine::Log::Error(std::string(e.what()) + "; the rest of the sheet is not read");
    }
  });
  return known && complete;
}

void ExcelBinder::ShowTableLog(const DataTables& dataTables) {
  static constexpr std::string_view order[] = {
      "AdvertisingUpgrade", "ArcadeUpgrade", "BranchBuilding", "BranchBuildingUpgrade", "CardPool", "CityEventDeal",
      "CityEventTrigger", "ClickEventReward", "CompanyRangeTipsRate", "DailyMissionReward", "DailyMission",
      "DailySign", "DeliveryManCardPool", "DeliveryManQualitySpeed", "DeliveryManUpgrade", "ManagementRoom",
      "OnlineTime", "OrderGenerateRate", "OrderInComeRange", "PlayerLevelUpInfo", "ReceptionUpgrade",
      "RecruitmentAmount", "RegionPlan", "ResearchUpgrade", "RestaurantConfiguration", "RestaurantModel",
      "RestaurantUnlock", "RestaurantUpgrade", "RoadFix", "SaunaUpgrade", "SlideEventReward", "SofaUpgrade",
      "SpaUpgrade", "SynthesisFoodNumber", "Task", "TextDescription", "TrainUpgrade", "WheelMoney", "RegionOffline"};
  // The log follows this fixed order, not that of ForEachSheet; a sheet whose name isn't in the
  // array isn't logged.
  for (std::string_view wanted : order) {
    dataTables.ForEachSheet([&](std::string_view name, const auto& list) {
      if (name != wanted) return;
      using Row = typename std::remove_cvref_t<decltype(list)>::element_type::value_type;
      // An unbound list counts as 0 rows and isn't dereferenced.
      std::size_t count = list ? list->size() : 0;
      // Sheets come from outside: a cell that is not UTF-8 is shown, not thrown.
      engine::Log::Info("[Excel] " + std::string(Row::Fields().rowName) + " " + std::to_string(count) +
                        ", datas = " +
                        RowsToJson(list).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
  }
}
