/*
 * Binds small sheets from text, builds the lookup cache with Init and checks what the queries
 * answer. Keyed queries go through maps built by Init, while range queries and whole lists read
 * the bound rows directly, so after a rebind the two can disagree until Init runs again. Faults in
 * a sheet are logged and make Init return false, but the remaining sheets are still built. The
 * tests also pin down which misses give null and which throw.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "data/DataTablesHelper.h"
#include "data/ExcelBinder.h"
#include "platform/core/Log.h"

namespace {

// Every sheet bound with no rows, then the given sheets with their texts.
void Bind(DataTables& t, const std::map<std::string, std::string>& sheets) {
  // An unbound sheet makes Init fail, so all sheets are first bound empty and the ones under test
  // are then bound again with their rows.
  for (auto name : DataTables::SheetNames()) ExcelBinder::BindDatas(name, "", t);
  for (const auto& [name, text] : sheets) ASSERT_TRUE(ExcelBinder::BindDatas(name, text, t)) << name;
}

}  // namespace

// A range holds its first level but not its second, and the earliest matching row wins. Level 4
// lies in both 2-5 and 4-8 and gives 0.1; level 5 has left the first range and gives 0.2; level 9
// is past 8-9 and finds nothing.
TEST(TableCache, RangeLookupsAtBothBoundsAndOverlaps) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"CompanyRangeTipsRate",
                       "CompanyLevelRangeFirst,CompanyLevelRangeSecond,TipAdditionRate\n"
                       "2,5,0.1\n4,8,0.2\n8,9,0.3\n"},
                      {"OrderGenerateRate", "CompanyLevelBegin,CompanyLevelEnd,GeneratPerMinitue\n1,3,5\n3,6,4\n"},
                      {"SynthesisFoodNumber", "CompanyLevelBegin,CompanyLevelEnd,Number\n1,10,3\n"}});
  EXPECT_TRUE(h.gDataCache.Init(h.dataTables));
  struct Case { int level; float rate; };
  // A rate of -1 stands for "no row expected".
  for (Case c : {Case{1, -1}, Case{2, 0.1f}, Case{4, 0.1f}, Case{5, 0.2f}, Case{7, 0.2f}, Case{8, 0.3f}, Case{9, -1}}) {
    const auto* row = h.QueryCompanyRangeTipsRateRow(c.level);
    if (c.rate < 0) {
      EXPECT_EQ(row, nullptr) << c.level;
    } else {
      ASSERT_NE(row, nullptr) << c.level;
      EXPECT_EQ(row->TipAdditionRate, c.rate) << c.level;
    }
  }
  EXPECT_EQ(h.QueryOrderGenerateRateRowByLevel(3)->GeneratPerMinitue, 4.0f) << "an upper bound belongs to the next range";
  EXPECT_EQ(h.QueryOrderGenerateRateRowByLevel(0), nullptr);
  EXPECT_EQ(h.QueryOrderGenerateRateRowByLevel(6), nullptr);
  EXPECT_EQ(h.QuerySynthesisFoodNumberRowByLevel(9)->Number, 3);
}

// ResearchUpgradeLimit gives the first and last reception rows, and ResearchUpgrade gives those of
// research. Callers must go by the row type, not by the method name.
TEST(TableCache, CrossedRoomLimitNames) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"ReceptionUpgrade", "ReceptionLevel\n1\n2\n3\n4\n5\n"},
                      {"ResearchUpgrade", "ResearchLevel\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"}});
  h.gDataCache.Init(h.dataTables);
  auto reception = h.ResearchUpgradeLimit();
  EXPECT_EQ(reception.first->ReceptionLevel, 1);
  EXPECT_EQ(reception.second->ReceptionLevel, 5);
  auto research = h.ResearchUpgrade();
  EXPECT_EQ(research.first->ResearchLevel, 1);
  EXPECT_EQ(research.second->ResearchLevel, 9);
  EXPECT_THROW(h.TrainLimit(), std::out_of_range) << "a pair of an empty sheet";
}

// A missing rider name throws, while a missing restaurant name gives null. In both, having no text
// at all is an argument error, which is different from the empty text.
TEST(TableCache, QueryManFailsForAMissingName) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"DeliveryManCardPool", "Name,Quality,ResourcePath,Sex\n小李,Rare,x,male\n"},
                      {"RestaurantConfiguration", "Id,Name\n1,面馆\n"}});
  h.gDataCache.Init(h.dataTables);
  EXPECT_EQ(h.QueryMan("小李").Quality, Quality::Rare);
  EXPECT_THROW(h.QueryMan("小王"), TableKeyNotFoundError);
  EXPECT_THROW(h.QueryMan(TableText{}), engine::ArgumentError) << "no text at all";
  EXPECT_EQ(h.QueryRestaurantConfigurationRowByName("餐厅"), nullptr);
  EXPECT_EQ(h.QueryRestaurantConfigurationRowByName(std::string("面馆"))->Id, 1);
  EXPECT_THROW(h.QueryRestaurantConfigurationRowByName(nullptr), engine::ArgumentError);
  EXPECT_EQ(h.QueryRestaurantConfigurationRowByName(""), nullptr) << "the empty text is a key like any other";
}

// The road row is 0.5 at the first build and 2 after the rebind. The keyed query goes on answering
// 0.5 until the second Init, while RoadFixLimit and the range query see the new rows at once.
TEST(TableCache, RebuildPicksUpARebind) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"RoadFix", "RoadLevel,RoadSpeedUp\n1,0.5\n"},
                      {"OrderGenerateRate", "CompanyLevelBegin,CompanyLevelEnd,GeneratPerMinitue\n1,9,5\n"}});
  h.gDataCache.Init(h.dataTables);
  ExcelBinder::BindDatas("RoadFix", "RoadLevel,RoadSpeedUp\n1,2\n", h.dataTables);
  ExcelBinder::BindDatas("OrderGenerateRate", "CompanyLevelBegin,CompanyLevelEnd,GeneratPerMinitue\n1,9,7\n",
                         h.dataTables);
  EXPECT_EQ(h.QueryRoadFixRowByCount(1)->RoadSpeedUp, 0.5f) << "keyed queries keep the old rows until the rebuild";
  EXPECT_EQ(h.RoadFixLimit().first->RoadSpeedUp, 2.0f) << "lists are live";
  EXPECT_EQ(h.QueryOrderGenerateRateRowByLevel(1)->GeneratPerMinitue, 7.0f) << "range scans are live";
  h.gDataCache.Init(h.dataTables);
  EXPECT_EQ(h.QueryRoadFixRowByCount(1)->RoadSpeedUp, 2.0f);
}

// Bound sheets are not enough: before the first Init, the road and order rate queries throw. The
// two event reward queries behave differently, logging a line and returning null, so their callers
// have to check the result.
TEST(TableCache, BeforeTheFirstBuild) {
  DataTablesHelper h;
  Bind(h.dataTables, {});
  EXPECT_THROW(h.QueryRoadFixRowByCount(1), engine::NullReferenceError);
  EXPECT_THROW(h.QueryOrderGenerateRateRowByLevel(1), engine::NullReferenceError);
  engine::LogCapture log;
  EXPECT_EQ(h.QueryClickEventRewardRow(1), nullptr);
  EXPECT_EQ(h.QuerySlideEventRewardRow(1), nullptr);
  EXPECT_TRUE(log.Contains("小镇事件异常：获取ClickEvent奖励数据异常"));
  // The text is matched as logged, including the stray y.
  EXPECT_TRUE(log.Contains("小镇事件异常：获取ySlideEvent奖励数据异常"));
}

TEST(TableCache, CrlfBlankLinesGiveNoRows) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"RoadFix", "RoadLevel,RoadSpeedUp\r\n\r\n1,0.5\r\n\r\n"},
                      {"RestaurantModel", "Id,Name,TextDescription\r\n1,A,a\r\n\r\n2,B,b\r\n"}});
  engine::LogCapture log;
  EXPECT_TRUE(h.gDataCache.Init(h.dataTables, "shipin"));
  EXPECT_EQ(log.Count("[Excel]"), 0u);
  EXPECT_EQ(h.dataTables.RoadFix->size(), 1u);
  // A blank line read as a row would have left the key at 0, so finding nothing under 0 shows that
  // none was made.
  EXPECT_EQ(h.QueryRoadFixRowByCount(0), nullptr) << "no row with key 0";
  EXPECT_EQ(h.dataTables.RestaurantModel->size(), 2u);
}

// Three faults in one build: a repeated level 0, a row with only an Id, and sheets that still have
// to be built after them. Init reports false, yet the first row for 0 stays and model B, which
// follows the nameless row, can be found.
TEST(TableCache, DuplicateOrMissingKeysAreLoggedNotFatal) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"RoadFix", "RoadLevel,RoadSpeedUp\n0,0.1\n1,0.5\n0,0.9\n"},
                      {"RestaurantModel", "Id,Name,TextDescription\n1,A,a\n3\n2,B,b\n"},
                      {"AdvertisingUpgrade", "AdvertisingLevel\n1\n2\n"}});
  engine::LogCapture log;
  EXPECT_FALSE(h.gDataCache.Init(h.dataTables, "shipin"));
  EXPECT_TRUE(log.Contains("[Excel] shipin/RoadFix: duplicate RoadLevel 0; the first row is kept"));
  EXPECT_TRUE(log.Contains("[Excel] shipin/RestaurantModel: row 2 has no Name"));
  // Compared by address: the query returns a pointer into the bound list, not a copy.
  EXPECT_EQ(h.QueryRoadFixRowByCount(0), &(*h.dataTables.RoadFix)[0]) << "the first row is kept";
  EXPECT_EQ(h.QueryRoadFixRowByCount(1)->RoadSpeedUp, 0.5f);
  EXPECT_EQ(h.QueryRestaurantModelByName("B")->Id, 2) << "rows after the keyless one are still entered";
  EXPECT_NE(h.QueryAdvertisingUpgradeByLevel(2), nullptr) << "later sheets are still rebuilt";
}

TEST(TableCache, ADuplicateKeyInOneTownDoesNotStopTheOtherTowns) {
  const char* towns[] = {"shipin", "Sanya", "wulumuqi"};
  std::map<std::string, std::unique_ptr<DataTablesHelper>> helpers;
  for (const char* town : towns) {
    auto h = std::make_unique<DataTablesHelper>();
    // Only shipin repeats key 1, so it must keep the text "shipin" and drop "again"; the others
    // get a second key, 2.
    Bind(h->dataTables, {{"RoadFix", std::string("RoadLevel,TextDescription\n1,") + town + "\n" +
                                         (town == std::string("shipin") ? "1,again\n" : "2,two\n")}});
    helpers[town] = std::move(h);
  }
  engine::LogCapture log;
  int failed = 0;
  // Init returns true on success, so this counts the towns that failed.
  for (const char* town : towns) failed += helpers[town]->gDataCache.Init(helpers[town]->dataTables, town) ? 0 : 1;
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(log.Count("duplicate"), 1u);
  EXPECT_EQ(helpers["shipin"]->QueryRoadFixRowByCount(1)->TextDescription, TableText("shipin"));
  for (const char* town : {"Sanya", "wulumuqi"}) {
    ASSERT_NE(helpers[town]->QueryRoadFixRowByCount(2), nullptr) << town;
    EXPECT_EQ(helpers[town]->QueryRoadFixRowByCount(1)->TextDescription, TableText(town));
  }
}

// After Init an unbound sheet simply has no keys, so the road query gives null instead of
// throwing. Asking for the whole list of an unbound sheet still throws. Without a town name, the
// log line starts at the sheet name.
TEST(TableCache, AnUnboundSheetIsLoggedAndTheRestIsBuilt) {
  DataTablesHelper h;
  ExcelBinder::BindDatas("Task", "TaskID\n1\n2\n", h.dataTables);
  engine::LogCapture log;
  EXPECT_FALSE(h.gDataCache.Init(h.dataTables));
  EXPECT_TRUE(log.Contains("[Excel] RoadFix: the sheet is not bound"));
  EXPECT_EQ(h.QueryRoadFixRowByCount(1), nullptr);
  EXPECT_EQ(h.QueryTaskRowById(2)->TaskID, 2);
  EXPECT_THROW(h.RegionPlanRows(), engine::NullReferenceError);
}

// The cell "1" is read as Advanced, so a numbered row is found under the same key as a named one
// would be. Hero has no row here and gives null.
TEST(TableCache, QualityKeysAcceptNameOrNumber) {
  DataTablesHelper h;
  Bind(h.dataTables, {{"OrderInComeRange", "OrderQuality,MoneyRangeFirst,MoneyRangeSecond\nLegend,5,9\n1,2,3\n"}});
  EXPECT_TRUE(h.gDataCache.Init(h.dataTables));
  EXPECT_EQ(h.QueryOrderInComeRangeRowByQuality(Quality::Legend)->MoneyRangeSecond, Money(9));
  EXPECT_EQ(h.QueryOrderInComeRangeRowByQuality(Quality::Advanced)->MoneyRangeFirst, Money(2));
  EXPECT_EQ(h.QueryOrderInComeRangeRowByQuality(Quality::Hero), nullptr);
}
