/*
 * Pins down how sheet text becomes typed rows, from splitting lines and cells, through matching
 * header names to fields, to converting each cell. Small row types declared here drive CSVParse
 * directly, and the later tests go through ExcelBinder, which picks the table by sheet name and
 * stores the finished list in DataTables. Two kinds of failure are kept apart: a bad number leaves
 * zero in its field and logs an error, while a bad enumeration ends the sheet. Log captures are
 * part of many checks, so where a capture starts decides which messages a test sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "data/CSVParse.h"
#include "data/ExcelBinder.h"
#include "platform/core/Log.h"

namespace {

// One field for each kind of cell conversion. The row macros below find this list through the
// type's name, so the part after MF_ROW_ must stay equal to the struct's name.
#define MF_ROW_ProbeRow(F) \
  F(int, Level) F(std::int64_t, Count) F(float, Rate) F(Money, Price) F(TableText, Text) F(::Quality, Kind)
struct ProbeRow { MF_TABLE_ROW_MEMBERS(ProbeRow) };
MF_TABLE_ROW_FIELDS(ProbeRow)

// Two fields whose names differ only in case: a column names the first declared of them.
#define MF_ROW_CaseTwinRow(F) F(int, Level) F(int, Rank) F(int, level)
struct CaseTwinRow { MF_TABLE_ROW_MEMBERS(CaseTwinRow) };
MF_TABLE_ROW_FIELDS(CaseTwinRow)

std::vector<ProbeRow> Load(std::string_view text) {
  std::vector<ProbeRow> rows;
  // Rows are added to the caller's vector as they are finished, so those before a bad enumeration
  // remain there after the throw.
  CSVParse::LoadObject("Probe", text, rows);
  return rows;
}

// One cell under one column, converted on its own.
ProbeRow Convert(std::string_view column, std::string_view cell) {
  // A leading key cell keeps an empty cell from making the line a skipped one.
  auto rows = Load("Key," + std::string(column) + "\nk," + std::string(cell) + "\n");
  // Throws because the ASSERT macros of gtest work only in functions that return void. The "Key"
  // column matches no field, so the leading cell has no effect on the row.
  if (rows.size() != 1) throw std::runtime_error("expected one row");
  return rows[0];
}

}  // namespace

TEST(CsvCells, ConversionTable) {
  struct Case {
    const char* column;
    const char* cell;
    std::function<bool(const ProbeRow&)> check;
    // Whether the conversion must log an error. The value alone cannot show this, since a cell of
    // 0 and a failed cell both leave zero.
    bool errorLine;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Whole-number fields drop a fraction before the range check, so 9223372036854775807.7 still
  // fits, but one above the maximum is an error and gives 0. A float that is too large becomes
  // infinity without an error. Money accepts whole numbers only, of any length shown here, so even
  // 1.5 fails. Spaces around numbers and enumeration names are ignored, while text keeps its
  // spaces and quotes. An enumeration also accepts a plain number and keeps it as its value.
  const Case cases[] = {
      {"Level", "12.0", [](auto& r) { return r.Level == 12; }, false},
      {"Level", "12.9", [](auto& r) { return r.Level == 12; }, false},
      {"Level", ".5", [](auto& r) { return r.Level == 0; }, false},
      {"Level", "abc", [](auto& r) { return r.Level == 0; }, true},
      {"Level", " 7 ", [](auto& r) { return r.Level == 7; }, false},
      {"Level", "+4", [](auto& r) { return r.Level == 4; }, false},
      {"Level", "-2147483648", [](auto& r) { return r.Level == std::numeric_limits<int>::min(); }, false},
      {"Level", "2147483648", [](auto& r) { return r.Level == 0; }, true},
      {"Level", "1 2", [](auto& r) { return r.Level == 0; }, true},
      {"Level", "-", [](auto& r) { return r.Level == 0; }, true},
      {"Level", "0x10", [](auto& r) { return r.Level == 0; }, true},
      {"Count", "9223372036854775807.7", [](auto& r) { return r.Count == std::numeric_limits<std::int64_t>::max(); }, false},
      {"Count", "9223372036854775808", [](auto& r) { return r.Count == 0; }, true},
      {"Rate", "1.5", [](auto& r) { return r.Rate == 1.5f; }, false},
      {"Rate", " -0.25 ", [](auto& r) { return r.Rate == -0.25f; }, false},
      {"Rate", ".5", [](auto& r) { return r.Rate == 0.5f; }, false},
      {"Rate", "1e3", [](auto& r) { return r.Rate == 1000.0f; }, false},
      {"Rate", "1e40", [inf](auto& r) { return r.Rate == inf; }, false},
      {"Rate", "", [](auto& r) { return r.Rate == 0.0f; }, true},
      {"Rate", "1.2.3", [](auto& r) { return r.Rate == 0.0f; }, true},
      {"Rate", "+-1", [](auto& r) { return r.Rate == 0.0f; }, true},
      {"Price", "123456789012345678901234567890",
       [](auto& r) { return r.Price.ToString() == "123456789012345678901234567890"; }, false},
      {"Price", " -5 ", [](auto& r) { return r.Price == Money(-5); }, false},
      {"Price", "", [](auto& r) { return r.Price.IsZero(); }, true},
      {"Price", "1.5", [](auto& r) { return r.Price.IsZero(); }, true},
      {"Price", "1e5", [](auto& r) { return r.Price.IsZero(); }, true},
      {"Text", " a \"b ", [](auto& r) { return r.Text == TableText(" a \"b "); }, false},
      {"Kind", "Legend", [](auto& r) { return r.Kind == Quality::Legend; }, false},
      {"Kind", "3", [](auto& r) { return r.Kind == Quality::Legend; }, false},
      {"Kind", " Rare ", [](auto& r) { return r.Kind == Quality::Rare; }, false},
      {"Kind", "7", [](auto& r) { return static_cast<int>(r.Kind) == 7; }, false},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an error of one cell from counting for the next.
    engine::LogCapture log;
    ProbeRow r = Convert(c.column, c.cell);
    EXPECT_TRUE(c.check(r)) << c.column << " <- '" << c.cell << "'";
    EXPECT_EQ(log.Contains("[Excel] strValue="), c.errorLine) << c.column << " <- '" << c.cell << "'";
  }
}

TEST(CsvCells, ErrorLineNamesCellTypeAndPlace) {
  engine::LogCapture log;
  Load("Level,Rate\n1,2\nabc,\n");
  ASSERT_EQ(log.ErrorCount(), 2u);
  auto lines = log.Lines();
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(lines[0].text.rfind("[Excel] strValue=abc,T=Int32, Err=FormatException", 0), 0u) << lines[0].text;
  EXPECT_NE(lines[0].text.find("Probe line 3, column Level"), std::string::npos) << lines[0].text;
  EXPECT_EQ(lines[1].text.rfind("[Excel] strValue=,T=Single, Err=", 0), 0u) << lines[1].text;
}

// Enumeration names must match in case, unlike header names, and an empty cell is no default. The
// row before the bad one is kept, the bad row is not added and the row after it is never read.
TEST(CsvCells, EmptyOrUnknownEnumerationStopsTheSheet) {
  for (const char* bad : {"", "legend", "Legend,", "1.5"}) {
    std::vector<ProbeRow> rows;
    std::string text = std::string("Level,Kind\n1,Normal\n2,") + bad + "\n3,Rare\n";
    if (std::string_view(bad) == "Legend,") continue;  // a comma makes it two cells: not a bad cell
    EXPECT_THROW(CSVParse::LoadObject("Probe", text, rows), TableEnumError) << bad;
    ASSERT_EQ(rows.size(), 1u) << bad;
    EXPECT_EQ(rows[0].Level, 1);
  }
}

// Case is ignored for ASCII letters only, so the accented column matches nothing and its 9 does
// not replace the 5 in Level. Unknown columns are passed over.
TEST(CsvHeader, MatchesFieldsIgnoringAsciiCase) {
  auto rows = Load("level,KIND,unknown,Ĺevel\n5,Hero,x,9\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Level, 5);
  EXPECT_EQ(rows[0].Kind, Quality::Hero);
}

// A repeated name keeps only its last position. In the second row that position does not exist,
// and the 3 in the first Level column is not used instead.
TEST(CsvHeader, RepeatedColumnUsesTheLaterPosition) {
  auto rows = Load("Level,Text,Level\n1,a,2\n3,b\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Level, 2);
  EXPECT_EQ(rows[1].Level, 0);  // the later position is past this row's cells
  EXPECT_EQ(rows[1].Text, TableText("b"));
}

TEST(CsvHeader, ColumnsThatDifferOnlyInCaseBothSetTheField) {
  auto rows = Load("Level,LEVEL\n1,2\n");
  ASSERT_EQ(rows.size(), 1u);
  // Spelled differently, the two columns count as separate ones and are applied from left to
  // right, so the 2 overwrites the 1.
  EXPECT_EQ(rows[0].Level, 2);
}

TEST(CsvHeader, FieldsThatDifferOnlyInCaseLeaveTheLaterOneUnset) {
  struct Case {
    const char* text;
    int level;  // of the first declared field; the later one is never set
  };
  // Even a column spelled exactly "level" goes to Level, as that field is declared first. In the
  // first text Level gets 1 and then 3, in the second 3 and then 4, so the rightmost column wins.
  for (const Case& c : {Case{"level,Rank,Level\n1,2,3\n", 3}, Case{"Level,level,Rank\n3,4,2\n", 4},
                        Case{"Rank,LEVEL\n2,3\n", 3}}) {
    std::vector<CaseTwinRow> rows;
    CSVParse::LoadObject("Twin", c.text, rows);
    ASSERT_EQ(rows.size(), 1u) << c.text;
    EXPECT_EQ(rows[0].Level, c.level) << c.text;
    EXPECT_EQ(rows[0].Rank, 2) << c.text;
    EXPECT_EQ(rows[0].level, 0) << c.text;
  }
}

// The rules change at the header. Before it, lines starting with #, * or a double quote are
// comments. After it, only lines that start with #, have an empty first cell or are blank are
// skipped, so the rows "*3" and "\"4" are read as data.
TEST(CsvLines, CommentAndSkipRules) {
  auto rows = Load(
      "# comment\n"
      "* star\n"
      "\"quoted\n"
      "Level,Text\n"
      "1,a\n"
      "#2,skipped\n"
      ",skipped too\n"
      "\n"
      "*3,star row\n"
      "\"4,quoted row\n"
      "5,\"x,y\"\n");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Level, 1);
  EXPECT_EQ(rows[1].Level, 0) << "'*3' is not a number";
  EXPECT_EQ(rows[1].Text, TableText("star row"));
  EXPECT_EQ(rows[2].Text, TableText("quoted row"));
  // The comma inside the quotes still separates cells, so this line has three: 5, "x and y", of
  // which the last has no column.
  EXPECT_EQ(rows[3].Text, TableText("\"x")) << "a double quote is an ordinary character";
}

TEST(CsvLines, BlankLinesAreSkippedInEveryLineEnding) {
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    // Line ends are invisible in a failure message, so the trace gives their length and first
    // character code, for example 2 and 13 for \r\n.
    SCOPED_TRACE(testing::Message() << "line end of " << std::strlen(eol) << " characters, first " << int(eol[0]));
    auto join = [eol](std::initializer_list<const char*> lines) {
      std::string text;
      for (const char* l : lines) text += std::string(l) + eol;
      return text;
    };
    // The row "2," has an empty last cell, which must give an empty text and not an unset one. The
    // two blank lines after it must add no rows.
    auto rows = Load(join({"#c", "Level,Text", "", "1,a", "2,", "", "", "3,c"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Level, 1);
    EXPECT_EQ(rows[0].Text, TableText("a"));
    EXPECT_EQ(rows[1].Text, TableText("")) << "an empty last cell is kept";
    EXPECT_EQ(rows[2].Text, TableText("c"));
  }
  // Each line end is recognised by itself, so one text may mix them. Here a lone \r makes a blank
  // line, and the last row counts although no line end follows it.
  auto mixed = Load("Level,Text\r\n\r\n1,a\n\n2,b\r\n\r3,c");
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_EQ(mixed[2].Text, TableText("c"));
}

// A blank line before the header must not be taken as the header, or the real names would turn
// into a data row.
TEST(CsvLines, EmptyLeadingLinesAreSkipped) {
  for (const char* text : {"\nLevel\n4\n", "\r\nLevel\r\n4\r\n", "#c\n\nLevel\n4\n", "#c\r\n\r\nLevel\r\n4\r\n"}) {
    std::vector<std::string> columns;
    auto grid = CSVParse::SplitCsvGrid(text, columns);
    ASSERT_EQ(columns, std::vector<std::string>{"Level"}) << text;
    ASSERT_EQ(grid.size(), 1u) << text;
    EXPECT_EQ(grid[0], std::vector<std::string>{"4"});
  }
}

TEST(CsvLines, NoHeader) {
  for (const char* text : {"", "#a\n*b", "#only comments\n\"x"}) {
    // Starts with old content to show that the column list is cleared even when no header is
    // found.
    std::vector<std::string> columns{"stale"};
    EXPECT_TRUE(CSVParse::SplitCsvGrid(text, columns).empty()) << text;
    EXPECT_TRUE(columns.empty()) << text;
  }
}

TEST(CsvLines, ExtraAndMissingCells) {
  auto rows = Load("Level,Text,Price\n1,a,2,extra,cells\n3\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Price, Money(2));
  EXPECT_EQ(rows[1].Level, 3);
  // A missing cell leaves the text unset, whereas a cell that is present but empty gives an empty
  // text. Cells beyond the header are dropped.
  EXPECT_FALSE(rows[1].Text.has_value());
  EXPECT_TRUE(rows[1].Price.IsZero());
}

// Only the line end is removed from a header. An empty name keeps its place in the list, so the
// columns after it still line up with their cells.
TEST(CsvLines, HeaderNamesAreTakenExactly) {
  std::vector<std::string> columns;
  CSVParse::SplitCsvGrid(" Level,,Text \r\n", columns);
  EXPECT_EQ(columns, (std::vector<std::string>{" Level", "", "Text "}));
  auto rows = Load(" Level,Text\n5,a\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Level, 0) << "spaces belong to the name";
}

TEST(ExcelBinder, BadEnumerationIsReportedAndTheCallReturns) {
  DataTables t;
  engine::LogCapture log;
  // BindDatas catches the enumeration error, logs it once and returns false. The table is still
  // set, holding the one row read before Bogus, so a false result does not mean an unbound table.
  bool ok = ExcelBinder::BindDatas("DeliveryManQualitySpeed",
                                   "Quality,DefaultSpeed,CoefficientSpeed\nNormal,1,2\nBogus,3,4\nRare,5,6\n", t);
  EXPECT_FALSE(ok);
  ASSERT_TRUE(t.DeliveryManQualitySpeed);
  EXPECT_EQ(t.DeliveryManQualitySpeed->size(), 1u);
  EXPECT_TRUE(log.Contains("DeliveryManQualitySpeed line 3")) << "sheet and line are named";
  EXPECT_EQ(log.ErrorCount(), 1u);
}

TEST(ExcelBinder, BindingAgainReplacesTheRows) {
  DataTables t;
  EXPECT_TRUE(ExcelBinder::BindDatas("RoadFix", "RoadLevel,RoadSpeedUp\n1,0.5\n2,1\n", t));
  // Shares the first list, so it can be looked at after the second bind. Binding puts a new list
  // in the table and does not refill the old one, so holders of the old list keep their rows.
  auto first = t.RoadFix;
  EXPECT_TRUE(ExcelBinder::BindDatas("RoadFix", "RoadLevel\n3\n", t));
  ASSERT_EQ(t.RoadFix->size(), 1u);
  EXPECT_EQ((*t.RoadFix)[0].RoadLevel, 3);
  EXPECT_EQ(first->size(), 2u) << "the old list is untouched";
}

// Sheet names are matched with case, unlike column names, so "roadfix" is unknown. No table may be
// created for a name that is not found.
TEST(ExcelBinder, UnknownNameChangesNothing) {
  DataTables t;
  EXPECT_FALSE(ExcelBinder::BindDatas("roadfix", "RoadLevel\n1\n", t));
  EXPECT_FALSE(ExcelBinder::BindDatas("", "RoadLevel\n1\n", t));
  bool anyBound = false;
  t.ForEachSheet([&](std::string_view, const auto& list) { anyBound |= static_cast<bool>(list); });
  EXPECT_FALSE(anyBound);
}

TEST(ExcelBinder, SheetListInDeclarationOrder) {
  auto names = CSVParse::GetSheetList<DataTables>();
  // A sheet added to DataTables changes this count and the one in the table log test, and may
  // shift the index checked below.
  ASSERT_EQ(names.size(), 39u);
  EXPECT_EQ(names.front(), "ManagementRoom");
  EXPECT_EQ(names[7], "RegionPlan");
  EXPECT_EQ(names.back(), "RegionOffline");
}

TEST(ExcelBinder, TableLogListsEveryTableAsJson) {
  DataTables t;
  // Bound before the capture starts, so that the count of 39 covers the lines of ShowTableLog
  // alone.
  ExcelBinder::BindDatas("RoadFix", "RoadLevel,RoadSpeedUp,RoadFixMoney\n1,1,100000000000000000000\n", t);
  engine::LogCapture log;
  ExcelBinder::ShowTableLog(t);
  EXPECT_EQ(log.Lines().size(), 39u);
  // Tables that were never bound are listed too, as null. The lines do not follow the declaration
  // order, which begins with ManagementRoom.
  EXPECT_EQ(log.Lines()[0].text.rfind("[Excel] AdvertisingUpgradeRow 0, datas = null", 0), 0u);
  // Money is written as a string, since 10^20 does not fit a 64-bit integer. The column missing
  // from the sheet shows up as a null text.
  EXPECT_TRUE(log.Contains(
      "[Excel] RoadFixRow 1, datas = [{\"RoadLevel\":1,\"RoadSpeedUp\":1.0,\"RoadFixMoney\":\"100000000000000000000\","
      "\"TextDescription\":null}]"));
}

TEST(TableRows, Accessors) {
  DataTables t;
  // Names and numbers can be mixed in one column: 772 is the value of ADUpgrade and 4097 that of
  // RoomUpgrade. 772 is 0x304, and Class() reduces it to 0x300.
  ExcelBinder::BindDatas("Task", "TaskID,TaskType,Guide\n1,ADUpgrade,0\n2,772,TownManagementSign\n3,Sofa,4097\n", t);
  ASSERT_EQ(t.Task->size(), 3u);
  EXPECT_EQ((*t.Task)[0].TaskType, TaskType::ADUpgrade);
  EXPECT_EQ((*t.Task)[1].TaskType, TaskType::ADUpgrade);
  EXPECT_EQ((*t.Task)[1].Class(), 0x300);
  EXPECT_EQ((*t.Task)[2].Class(), 0x100);
  EXPECT_EQ((*t.Task)[2].Guide, TaskGuide::RoomUpgrade);

  RestaurantConfigurationRow r;
  r.RareFood_2 = "x";
  // Hero has no menu at all, which differs from a menu with unset dishes: Rare returns one
  // although only its second dish, at index 1, is filled.
  EXPECT_FALSE(r.GetMenuQuality(Quality::Hero).has_value());
  ASSERT_TRUE(r.GetMenuQuality(Quality::Rare).has_value());
  EXPECT_EQ((*r.GetMenuQuality(Quality::Rare))[1], TableText("x"));
  EXPECT_EQ(DeliveryManCardPoolRow{}.ToResourcePath(), "Prefabs/Role/DeliveryRider");
  EXPECT_EQ(DeliveryManQualitySpeedRow{}.acceleration(), 99999.0f);
  // The range includes its begin and excludes its end, so 2 to 5 covers levels 2, 3 and 4, and a
  // following row can begin at 5 without overlap.
  OrderGenerateRateRow g;
  g.CompanyLevelBegin = 2;
  g.CompanyLevelEnd = 5;
  EXPECT_FALSE(g.InRange(1));
  EXPECT_TRUE(g.InRange(2));
  EXPECT_FALSE(g.InRange(5));
}
