// The table lint: every sheet of every town read with the game's own reader, then checked for what
// the game relies on (keys, level order, required rows, enumeration texts, names shared with the town
// layout description that the scenes are generated from).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "data/DataTablesHelper.h"
#include "data/ExcelBinder.h"
#include "platform/core/Log.h"

namespace {

// Listed in the order the game's town plan uses; the price comparisons between neighbouring towns
// depend on it.
const char* const kTowns[] = {"shipin", "Sanya", "wulumuqi", "Haerbin", "Shanghai"};
// The full set of cuisine texts: a restaurant may use no other, and each of these must be used
// somewhere in the towns.
const char* const kCategories[] = {"法式", "英式", "面食中餐", "泰式", "饮品", "日式",
                                   "甜品", "南美式", "饭食中餐", "美式", "意式", "韩式"};
// Looked up as exact texts in the description sheet, so rewording a key there fails the lint.
const char* const kKeyWords[] = {"人员量已升满", "人员量未升满", "网点建满", "餐厅建满",
                                 "单区域餐厅未签满", "单网点大楼升级满", "单餐厅升级满"};
// Measured against the first town's opening prices, so the lint is only right while it equals the
// gold a new player gets.
constexpr int kStartingGold = 25000;

std::string AssetsRoot() {
  if (const char* env = std::getenv("MORVENFOLD_ASSETS"); env && *env) return env;
  return std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";
}

// Returns false, with out left unchanged, when the file cannot be opened; an empty file is a
// success with empty text.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

struct Town {
  std::string name;
  // Held by pointer, so the tables keep their address even if the Town itself is moved.
  std::unique_ptr<DataTablesHelper> tables = std::make_unique<DataTablesHelper>();
};

// Loads every town once for all lint tests; records what went wrong while reading.
class TableLint : public ::testing::Test {
protected:
  // Shared by all tests of this suite, so tests should only read them; a change made in one would
  // show in the next.
  static std::map<std::string, Town>* towns;
  static std::vector<std::string>* loadErrors;

  // Runs once, before the first test of the suite. Problems are collected instead of asserted
  // here, so one bad sheet does not keep the other sheets and towns from being read; the first
  // test then reports them.
  static void SetUpTestSuite() {
    towns = new std::map<std::string, Town>();
    loadErrors = new std::vector<std::string>();
    // Opened before the loop so that it gathers the reader's and the cache's lines for all towns.
    engine::LogCapture log;
    for (const char* name : kTowns) {
      Town& t = (*towns)[name];
      t.name = name;
      for (auto sheet : DataTables::SheetNames()) {
        std::string path = AssetsRoot() + "/Package/Excel/" + name + "/Config_csv/" + std::string(sheet) + ".csv";
        std::string text;
        if (!ReadFile(path, text)) {
          // The sheet stays unbound, which also makes the cache build fail, so a single missing
          // file shows up as more than one entry.
          loadErrors->push_back("missing " + path);
          continue;
        }
        if (!ExcelBinder::BindDatas(sheet, text, t.tables->dataTables))
          loadErrors->push_back(std::string(name) + "/" + std::string(sheet) + " stopped early");
      }
      // Has to follow the sheet loop, because the keyed lookups are built from the rows bound so
      // far.
      if (!t.tables->gDataCache.Init(t.tables->dataTables, name)) loadErrors->push_back(std::string(name) + ": cache");
    }
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Error) loadErrors->push_back(l.text);
  }
  static void TearDownTestSuite() {
    delete towns;
    delete loadErrors;
  }

  // Runs f on each town with its name added to failure messages. An ASSERT inside f ends only that
  // town's pass, and the next town is still checked. The map goes by name, not in the order of
  // kTowns.
  template <class F> void EachTown(F&& f) {
    for (auto& [name, t] : *towns) {
      SCOPED_TRACE(name);
      f(name, *t.tables);
    }
  }
};
std::map<std::string, Town>* TableLint::towns = nullptr;
std::vector<std::string>* TableLint::loadErrors = nullptr;

// Copies one column in row order. An unset list gives no keys, which Consecutive then reports as
// having no rows.
template <class R, class K> std::vector<K> Keys(const TableList<R>& list, K R::*key) {
  std::vector<K> keys;
  if (list)
    for (const R& r : *list) keys.push_back(r.*key);
  return keys;
}

// Keys run from first upward by one (which also makes them unique and ascending).
testing::AssertionResult Consecutive(const std::vector<int>& keys, int first, const char* sheet) {
  // An empty sheet would pass the loop below unnoticed, so it fails here. With first = 1, the keys
  // 1, 2, 4 fail at row 3: key 4, expected 3.
  if (keys.empty()) return testing::AssertionFailure() << sheet << " has no rows";
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] != first + static_cast<int>(i))
      return testing::AssertionFailure() << sheet << ": row " << i + 1 << " has key " << keys[i] << ", expected "
                                         << first + static_cast<int>(i);
  return testing::AssertionSuccess();
}

// Ranges cover every level from first to last without a gap (the first range that holds a level answers).
template <class R>
testing::AssertionResult Covers(const TableList<R>& list, int first, int last, const char* sheet) {
  // The list must be bound. Overlapping ranges pass; only a level that no range holds fails, and
  // the first such level is named.
  for (int level = first; level <= last; ++level) {
    bool found = false;
    for (const R& r : *list) found = found || r.InRange(level);
    if (!found) return testing::AssertionFailure() << sheet << " has no range for company level " << level;
  }
  return testing::AssertionSuccess();
}

}  // namespace

TEST_F(TableLint, EverySheetReadsWithoutErrors) {
  // One failure for each collected entry, so all reading problems show in a single run.
  for (const auto& e : *loadErrors) ADD_FAILURE() << e;
}

TEST_F(TableLint, EnumerationCellsAreMembers) {
  EachTown([](const std::string&, DataTablesHelper& h) {
    h.dataTables.ForEachSheet([&](std::string_view sheet, const auto& list) {
      // An unset sheet has already been reported while loading.
      if (!list) return;
      using Row = typename std::remove_cvref_t<decltype(list)>::element_type::value_type;
      for (std::size_t i = 0; i < list->size(); ++i)
        for (const auto& f : Row::Fields().fields)
          EXPECT_TRUE(f.isMember((*list)[i])) << sheet << " row " << i + 1 << " column " << f.name;
    });
  });
}

TEST_F(TableLint, LevelTablesAscendFromTheirFirstLevel) {
  EachTown([](const std::string&, DataTablesHelper& h) {
    const auto& t = h.dataTables;
    // Numbering without gaps keeps lookups by level from missing between the first and last row.
    // The starting key differs by sheet, and a sheet that starts at the wrong one fails on its
    // first row.
    EXPECT_TRUE(Consecutive(Keys(t.ManagementRoom, &ManagementRoomRow::CompanyLevel), 1, "ManagementRoom"));
    // Every room but the management room starts unbuilt at level 0.
    EXPECT_TRUE(Consecutive(Keys(t.ReceptionUpgrade, &ReceptionUpgradeRow::ReceptionLevel), 0, "ReceptionUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.SofaUpgrade, &SofaUpgradeRow::SofaroomLevel), 0, "SofaUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.ArcadeUpgrade, &ArcadeUpgradeRow::ArcadeLevel), 0, "ArcadeUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.SaunaUpgrade, &SaunaUpgradeRow::SaunaLevel), 0, "SaunaUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.SpaUpgrade, &SpaUpgradeRow::SpaLevel), 0, "SpaUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.TrainUpgrade, &TrainUpgradeRow::TrainLevel), 0, "TrainUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.ResearchUpgrade, &ResearchUpgradeRow::ResearchLevel), 0, "ResearchUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.CardPool, &CardPoolRow::Level), 0, "CardPool"));
    EXPECT_TRUE(Consecutive(Keys(t.RestaurantUpgrade, &RestaurantUpgradeRow::RestaurantLevel), 1, "RestaurantUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.BranchBuildingUpgrade, &BranchBuildingUpgradeRow::Level), 1, "BranchBuildingUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.AdvertisingUpgrade, &AdvertisingUpgradeRow::AdvertisingLevel), 1, "AdvertisingUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.DeliveryManUpgrade, &DeliveryManUpgradeRow::DeliveryManLevel), 1, "DeliveryManUpgrade"));
    EXPECT_TRUE(Consecutive(Keys(t.PlayerLevelUpInfo, &PlayerLevelUpInfoRow::PlayerLevel), 0, "PlayerLevelUpInfo"));
    EXPECT_TRUE(Consecutive(Keys(t.RecruitmentAmount, &RecruitmentAmountRow::DeliveryManNumber), 0, "RecruitmentAmount"));
    EXPECT_TRUE(Consecutive(Keys(t.RestaurantUnlock, &RestaurantUnlockRow::SigningOrderNumber), 1, "RestaurantUnlock"));
    EXPECT_TRUE(Consecutive(Keys(t.BranchBuilding, &BranchBuildingRow::BranchBuildingNumber), 1, "BranchBuilding"));
    EXPECT_TRUE(Consecutive(Keys(t.Task, &TaskRow::TaskID), 1, "Task")) << "a new town record starts at task 1";
    EXPECT_TRUE(Consecutive(Keys(t.DailyMission, &DailyMissionRow::MissionID), 1, "DailyMission"));
    // Exactly three road levels are expected, so adding a fourth to the sheet means changing this
    // line too.
    EXPECT_EQ(Keys(t.RoadFix, &RoadFixRow::RoadLevel), (std::vector<int>{1, 2, 3}));
    // The second of the pair is the last row; a cost of zero there marks that no further repair
    // can be bought.
    EXPECT_TRUE(h.RoadFixLimit().second->RoadFixMoney.IsZero()) << "the last road level is the limit";
    auto need = Keys(t.PlayerLevelUpInfo, &PlayerLevelUpInfoRow::NeedOrder);
    // Strictly rising: two levels with the same total would fail. The index starts at 1 because
    // each value is compared with the one before it.
    for (std::size_t i = 1; i < need.size(); ++i) EXPECT_LT(need[i - 1], need[i]) << "NeedOrder is a running total";
  });
}

TEST_F(TableLint, RoomsShowFurnitureFromLevelOne) {
  EachTown([](const std::string&, DataTablesHelper& h) {
    // The queries return a pointer that is used unchecked here, so a room sheet without a level 1
    // row would stop the run rather than give a neat failure.
    EXPECT_GE(h.QueryManagementRoomRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QueryReceptionUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QueryTrainUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QueryCardPoolRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QueryResearchUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QuerySofaUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QueryArcadeUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QuerySaunaUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    EXPECT_GE(h.QuerySpaUpgradeRowByLevel(1)->DisplayModel, RoomDisplayModel::Model1);
    for (const auto& r : *h.dataTables.CardPool) {
      // The four rates must add up to more than zero, since a draw among weights that are all zero
      // has nothing to choose.
      EXPECT_GT(r.RateNormal + r.RateAdvanced + r.RateRare + r.RateLegend, 0.0f) << "HR level " << r.Level;
    }
    for (const auto& r : *h.dataTables.RestaurantUpgrade) {
      // Appearance here, and Model for branch buildings below, must stay within 1 to 4.
      EXPECT_TRUE(r.ImproveAppearance >= 1 && r.ImproveAppearance <= 4) << r.RestaurantLevel;
      EXPECT_GT(r.OrderCeiling, 0);
      EXPECT_GT(r.FoodTime, 0.0f);
    }
    for (const auto& r : *h.dataTables.BranchBuildingUpgrade) EXPECT_TRUE(r.Model >= 1 && r.Model <= 4) << r.Level;
  });
}

TEST_F(TableLint, EveryCompanyAndPlayerLevelHasItsRows) {
  EachTown([](const std::string&, DataTablesHelper& h) {
    const auto& t = h.dataTables;
    // The top levels come from the last rows of their own sheets, so adding a level there makes
    // the sheets checked below need rows for it as well.
    int maxCompany = h.ManagementRoomLimit().second->CompanyLevel;
    int maxPlayer = h.PlayerLevelLimit().second->PlayerLevel;
    EXPECT_TRUE(Covers(t.OrderGenerateRate, 1, maxCompany, "OrderGenerateRate"));
    EXPECT_TRUE(Covers(t.CompanyRangeTipsRate, 1, maxCompany, "CompanyRangeTipsRate"));
    EXPECT_TRUE(Covers(t.SynthesisFoodNumber, 1, maxCompany, "SynthesisFoodNumber"));
    for (int c = 1; c <= maxCompany; ++c) {
      SCOPED_TRACE("company level " + std::to_string(c));
      EXPECT_NE(h.QueryDailySignRowByLevel(c), nullptr);
      EXPECT_NE(h.QueryWheelMoneyRowByLevel(c), nullptr);
      EXPECT_NE(h.QueryOnlineTimeRowByLevel(c), nullptr);
      EXPECT_NE(h.QueryDailyMissionRewardRow(c), nullptr);
      EXPECT_NE(h.QueRegionOfflineRow(c), nullptr);
      // Other towns read RegionOffline by position: row c - 1 is level c.
      ASSERT_GE(t.RegionOffline->size(), static_cast<std::size_t>(c));
      EXPECT_EQ((*t.RegionOffline)[c - 1].CompanyLevel, c);
    }
    // Players start at level 0, unlike companies, so the event rewards need a row for 0 too.
    for (int p = 0; p <= maxPlayer; ++p) {
      EXPECT_NE(h.QueryClickEventRewardRow(p), nullptr) << "player level " << p;
      EXPECT_NE(h.QuerySlideEventRewardRow(p), nullptr) << "player level " << p;
    }
    // Hero is left out: orders come in four qualities, while the speed rows further down are
    // needed for Hero as well.
    for (Quality q : {Quality::Normal, Quality::Advanced, Quality::Rare, Quality::Legend}) {
      const auto* r = h.QueryOrderInComeRangeRowByQuality(q);
      ASSERT_NE(r, nullptr) << static_cast<int>(q);
      EXPECT_LE(r->MoneyRangeFirst, r->MoneyRangeSecond);
      // Income is drawn as a float and raised by advertising: it must stay a finite float.
      double top = r->MoneyRangeSecond.ToDouble() * h.AdvertisingUpgradeLimit().second->TipMoneyUpgrade * 4;
      // The highest income times the highest advertising factor, with a further margin of 4. It is
      // computed as a double so that the product itself does not overflow before the comparison.
      EXPECT_LT(top, static_cast<double>(FLT_MAX));
    }
    for (Quality q : {Quality::Normal, Quality::Advanced, Quality::Rare, Quality::Legend, Quality::Hero})
      EXPECT_NE(h.QueryQualitySpeedRows(q), nullptr) << static_cast<int>(q);
    // Hiring has a price at every rider count up to the largest cap, Hero riders included.
    int heroes = 0;
    // Hero riders are counted on top of the training room's cap, so they raise the number of
    // riders a town can reach.
    for (const auto& r : h.QueryCardPoolRows()) heroes += r.Quality == Quality::Hero ? 1 : 0;
    EXPECT_GT(heroes, 0);
    int cap = h.TrainLimit().second->DeliverymanMaxNumber + heroes;
    // Rider counts start at 0, hence one row more than the cap: a cap of 30 needs 31 rows, for 0
    // to 30.
    EXPECT_GE(h.dataTables.RecruitmentAmount->size(), static_cast<std::size_t>(cap + 1));
    for (const auto* kw : kKeyWords) EXPECT_NE(h.QueryTextDescriptionRowByKeyWord(kw), nullptr) << kw;
    // Guards the two loops below, which index the first five rows directly.
    ASSERT_GE(h.RegionPlanRows().size(), 5u);
    // Row i of the plan must name town i, in the same order as kTowns.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(h.RegionPlanRows()[i].CityName, TableText(kTowns[i]));
    for (std::size_t i = 1; i < 5; ++i)
      EXPECT_LT(h.RegionPlanRows()[i - 1].InvestmentAmount, h.RegionPlanRows()[i].InvestmentAmount);
  });
}

TEST_F(TableLint, TheFirstTownOpensAtOnce) {
  DataTablesHelper& h = *(*towns)["shipin"].tables;
  Money gold(kStartingGold);
  Money branch = h.QueryBranchBuildingRow(1)->Money;
  EXPECT_GT(branch.Sign(), 0);
  // The branch price must be strictly below the starting gold, but branch and first restaurant
  // together may use it up: 10000 + 15000 = 25000 would still pass.
  EXPECT_LT(branch, gold) << "building needs gold strictly above the price";
  EXPECT_LE(branch + h.QueryRestaurantUnlockRowByNum(1)->Money, gold) << "the first restaurant is signable at once";
}

TEST_F(TableLint, LaterTownsAreOrdersOfMagnitudeAbove) {
  // Starts at 1 to compare each town with the one before it. A first branch at 5000 would allow
  // the next town's to cost from 500,000 to 50,000,000.
  for (std::size_t i = 1; i < std::size(kTowns); ++i) {
    const Money& a = (*towns)[kTowns[i - 1]].tables->QueryBranchBuildingRow(1)->Money;
    const Money& b = (*towns)[kTowns[i]].tables->QueryBranchBuildingRow(1)->Money;
    EXPECT_GE(b, a * Money(100)) << kTowns[i];
    EXPECT_LE(b, a * Money(10000)) << kTowns[i];
  }
  // Late play reaches money far beyond the "B" suffix.
  EXPECT_GE((*towns)["Shanghai"].tables->RestaurantUpgradeLimit().first->UpgradeMoney.DigitCount(), 15u);
}

// Walks the layout and looks its names up in the tables, then compares the counts, so that a row
// without a matching place in the layout is found too.
TEST_F(TableLint, NamesMatchTheTownLayout) {
  std::string text;
  ASSERT_TRUE(ReadFile(std::string(MORVENFOLD_SOURCE_DIR) + "/tools/tablegen/towns.json", text));
  auto layout = nlohmann::json::parse(text);
  std::set<std::string> categoriesUsed;
  for (const auto& town : layout["towns"]) {
    std::string name = town["scene"];
    SCOPED_TRACE(name);
    // Must come before the lookup below, since operator[] on the map would quietly add an empty
    // town for an unknown name.
    ASSERT_TRUE(towns->count(name));
    DataTablesHelper& h = *(*towns)[name].tables;
    // New for each town: a name may return in another town but not within the same one. Resident
    // names are checked across all restaurants of the town.
    std::set<std::string> restaurants, residents;
    std::size_t areaCount = town["areas"].size();
    for (const auto& area : town["areas"]) {
      int index = area["area"];
      EXPECT_TRUE(area["restaurants"].size() >= 3 && area["restaurants"].size() <= 5) << "area " << index;
      for (const auto& r : area["restaurants"]) {
        std::string rn = r["name"];
        // insert reports false when the name was already there.
        EXPECT_TRUE(restaurants.insert(rn).second) << "restaurant name repeats: " << rn;
        EXPECT_TRUE(r["residents"].size() >= 3 && r["residents"].size() <= 6) << rn;
        for (const auto& res : r["residents"])
          EXPECT_TRUE(residents.insert(res.get<std::string>()).second) << "resident name repeats: " << res;
        const auto* cfg = h.QueryRestaurantConfigurationRowByName(rn);
        ASSERT_NE(cfg, nullptr) << rn;
        // The table's area number has to be the layout's own, not the position in the list.
        EXPECT_EQ(cfg->BelongIndex, index) << rn;
        EXPECT_NE(h.QueryRestaurantModelByName(rn), nullptr) << rn;
        for (Quality q : {Quality::Normal, Quality::Advanced, Quality::Rare, Quality::Legend}) {
          // The menu of a quality is optional, and so is the text of a dish; both must be present,
          // and a dish must not be empty.
          auto menu = cfg->GetMenuQuality(q);
          ASSERT_TRUE(menu.has_value());
          for (const auto& dish : *menu) EXPECT_TRUE(dish && !dish->empty()) << rn;
        }
      }
    }
    // The names in the layout were all found above and are unique, so equal counts leave no room
    // for an extra row in the sheet.
    EXPECT_EQ(h.dataTables.RestaurantConfiguration->size(), restaurants.size()) << "no row without a scene object";
    EXPECT_EQ(h.dataTables.RestaurantModel->size(), restaurants.size());
    EXPECT_EQ(h.dataTables.RestaurantUnlock->size(), restaurants.size()) << "every restaurant can be signed";
    EXPECT_EQ(h.dataTables.BranchBuilding->size(), areaCount) << "one branch per area";
    for (const auto& r : *h.dataTables.RestaurantConfiguration) {
      // Checked before the category is read, because the cell may hold no text.
      ASSERT_TRUE(r.Category.has_value());
      categoriesUsed.insert(*r.Category);
      EXPECT_NE(std::find(std::begin(kCategories), std::end(kCategories), *r.Category), std::end(kCategories))
          << *r.Category;
    }
  }
  // The texts were checked above against the known list, so twelve different ones mean that all of
  // them are used.
  EXPECT_EQ(categoriesUsed.size(), std::size(kCategories)) << "every cuisine text is used somewhere";
  // Taken by position in the layout file, which must therefore list the first town at 0 and the
  // last at 4.
  std::size_t first = layout["towns"][0]["areas"].size(), last = layout["towns"][4]["areas"].size();
  EXPECT_EQ(first, 5u);
  EXPECT_TRUE(last >= 8 && last <= 10);
}
