// The reader must bind every value exactly as it always has. A digest of everything binding produces
// (the rows of every table, the return value and the log lines) is compared with the one the reader
// gave before it was made faster: over the shipped sheets of every town, and over a fixed set of made-up
// sheets full of awkward cells, odd headers and line ends, so the paths the shipped sheets never take
// are held too.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/CSVParse.h"
#include "data/ExcelBinder.h"
#include "platform/core/Log.h"

namespace {

// The order counts: the towns feed one running digest, so moving a name changes the result.
const char* const kTowns[] = {"shipin", "Sanya", "wulumuqi", "Haerbin", "Shanghai"};

// Regenerate only when a change of the bound values is meant (the test prints the new digests).
constexpr std::uint64_t kShippedDigest = 0x2e37e5d99bbe9454ull;
constexpr std::uint64_t kMadeUpDigest = 0x4d593cd914682332ull;

std::string AssetsRoot() {
  // An empty variable counts as unset and falls back to the source tree.
  if (const char* env = std::getenv("MORVENFOLD_ASSETS"); env && *env) return env;
  return std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";
}

// A running 64-bit hash in which order matters. Unsigned arithmetic wraps on overflow, so the
// value is the same on all platforms.
class Digest {
public:
  void Add(std::string_view s) {
    // Read as unsigned char so that bytes above 127 mix in the same way whether plain char is
    // signed or not.
    for (unsigned char c : s) h_ = (h_ ^ c) * 0x100000001b3ull;
    h_ = (h_ ^ 0xff) * 0x100000001b3ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
  }
  std::uint64_t Value() const { return h_; }

private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// Every field of every row: floats by their bits (the JSON text folds NaN and infinity into null).
void AddTables(const DataTables& tables, Digest& d) {
  tables.ForEachSheet([&](std::string_view name, const auto& list) {
    d.Add(name);
    // A sheet never bound adds "unset", while one bound without rows adds "0", so the two states
    // stay apart.
    if (!list) {
      d.Add("unset");
      return;
    }
    using Row = typename std::remove_cvref_t<decltype(list)>::element_type::value_type;
    d.Add(std::to_string(list->size()));
    for (const Row& row : *list)
      for (const auto& f : Row::Fields().fields) {
        nlohmann::ordered_json j;
        f.toJson(row, j);
        // JSON holds the number as a double; narrowing it back restores the row's float. Adding
        // the bits keeps 0 and -0 apart, and 1.0f goes in as 1065353216. The leading quote on
        // texts keeps the text 5 apart from the number 5, and dump() is avoided there because it
        // throws on broken UTF-8.
        if (j.is_number_float())
          d.Add(std::to_string(std::bit_cast<std::uint32_t>(static_cast<float>(j.get<double>()))));
        else if (j.is_string())
          d.Add("\"" + j.get_ref<const std::string&>());  // as read: a cell may hold broken UTF-8
        else
          d.Add(j.dump());
      }
  });
}

// Binds one sheet into tables and adds what it gave back and what it logged.
void Bind(std::string_view sheet, std::string_view text, DataTables& tables, Digest& d) {
  // Must exist before the bind, or the reader's log lines would be missed.
  engine::LogCapture log;
  d.Add(ExcelBinder::BindDatas(sheet, text, tables) ? "complete" : "stopped");
  for (const auto& l : log.Lines()) {
    d.Add(std::to_string(static_cast<int>(l.level)));
    d.Add(l.text);
  }
}

// Made-up sheets: std::mt19937's sequence is fixed by the standard, and only its raw output is used,
// so the same sheets come out everywhere.
class SheetMaker {
public:
  // One generator feeds all choices, so adding, removing or moving a single Pick shifts what
  // follows and changes the made-up digest.
  explicit SheetMaker(std::uint32_t seed) : rng_(seed) {}

  template <class Row> std::string Make() {
    const auto& fields = Row::Fields().fields;
    std::vector<std::string> columns;
    for (const auto& f : fields) {
      // Drops about one column in eight; the row's field then has no column to fill it.
      if (Pick(8) == 0) continue;  // a missing column
      std::string name(f.name);
      // One name in six gets random upper-case letters, to exercise header matching that ignores
      // case.
      if (Pick(6) == 0)
        for (char& c : name) c = static_cast<char>(Pick(2) ? std::toupper(static_cast<unsigned char>(c)) : c);
      columns.push_back(name);
      if (Pick(12) == 0) columns.push_back(name);                    // repeated
      if (Pick(12) == 0) columns.push_back(Pick(2) ? "Unknown" : "");  // names no field
    }
    // Both picks may name the same column, and then nothing moves.
    if (Pick(4) == 0 && columns.size() > 1) std::swap(columns[Pick(columns.size())], columns[Pick(columns.size())]);

    std::string text;
    if (Pick(3) == 0) text += "# a comment" + Eol();
    if (Pick(5) == 0) text += Eol();
    if (Pick(6) == 0) text += "*star" + Eol();
    for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? "," : "") + columns[i];
    text += Eol();
    const std::size_t rows = 1 + Pick(10);
    for (std::size_t r = 0; r < rows; ++r) {
      // Three rows in fourteen are replaced by a blank line, a # line or a line with an empty
      // first cell. The continue statements go on to the next row, so no cells are written after
      // them.
      switch (Pick(14)) {
        case 0: text += Eol(); continue;
        case 1: text += "#skipped,1,2" + Eol(); continue;
        case 2: text += ",skipped" + Eol(); continue;
        default: break;
      }
      std::size_t cells = columns.size();
      // A short row has anywhere from no cells to the full count; the next step can add one to
      // three cells, which may run past the header.
      if (Pick(6) == 0) cells = Pick(cells + 1);
      if (Pick(8) == 0) cells += 1 + Pick(3);
      for (std::size_t c = 0; c < cells; ++c) {
        if (c) text += ',';
        // Stays null under a header that names no field and past the last column; such cells get
        // arbitrary text.
        const TableField<Row>* field = nullptr;
        if (c < columns.size())
          for (const auto& f : fields)
            if (AsciiEqualsIgnoreCase(f.name, columns[c])) field = &f;
        text += field ? Cell(field->typeName, field->isEnum) : Cell("String", false);
      }
      text += Eol();
    }
    // Removes one byte only, so a final "\r\n" becomes "\r".
    if (Pick(4) == 0 && !text.empty()) text.pop_back();  // no line end at the end, or half a CRLF
    // A few raw byte changes anywhere.
    for (std::size_t n = Pick(4) == 0 ? 1 + Pick(3) : 0; n > 0; --n) {
      static const char kBytes[] = ",\r\n #-+.0e";
      // The position may be the very end, hence size + 1. The array's closing zero byte is left
      // out by the - 1.
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(Pick(text.size() + 1)), kBytes[Pick(sizeof kBytes - 1)]);
    }
    return text;
  }

private:
  // A count of zero gives 0 without a draw, which avoids a division by zero.
  std::size_t Pick(std::size_t n) { return n ? rng_() % n : 0; }

  std::string Eol() {
    switch (Pick(6)) {
      case 0: return "\r\n";
      case 1: return "\r";
      default: return "\n";
    }
  }

  std::string Digits(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + Pick(10));
    return s;
  }

  std::string Space() {
    static const char* const kSpaces[] = {" ", "  ", "\t", "\v", "\f"};
    return Pick(10) == 0 ? kSpaces[Pick(5)] : "";
  }

  std::string Sign() {
    switch (Pick(8)) {
      case 0: return "-";
      case 1: return "+";
      default: return "";
    }
  }

  std::string Cell(std::string_view type, bool isEnum) {
    if (isEnum) {
      static const char* const kNumbers[] = {"0", "1", "3", "+2", " 4 ", "772", "4097", "258", "-1", "12"};
      static const char* const kBadEnumCells[] = {"", "legend", "1.5", "Bogus", "++1", "0x10"};
      // Kept rare, one cell in 400, so that most enumeration cells are names or numbers.
      if (Pick(400) == 0) return kBadEnumCells[Pick(std::size(kBadEnumCells))];
      if (Pick(4) == 0) return kNumbers[Pick(std::size(kNumbers))];
      const auto& names = EnumNames(type);
      return std::string(names[Pick(names.size())]);
    }
    if (type == "Int32" || type == "Int64") {
      static const char* const kOdd[] = {"",   "12.9", ".5",  " 7 ", "+4",  "-2147483648", "2147483647",
                                         "2147483648", "-2147483649", "9223372036854775807",
                                         "9223372036854775808", "-9223372036854775808", "1 2", "-", "+",
                                         "0x10", "1e3", "abc", "--1", "00012", "12.", "\t3\t", "-0"};
      if (Pick(3) == 0) return kOdd[Pick(std::size(kOdd))];
      // Usually one to six digits, but one time in four up to 21, which is longer than a 64-bit
      // integer can hold. One in ten also gets a point with zero to two digits after it, so "12."
      // can occur.
      return Space() + Sign() + Digits(1 + Pick(Pick(4) ? 6 : 21)) + (Pick(10) == 0 ? "." + Digits(Pick(3)) : "") +
             Space();
    }
    if (type == "Single") {
      static const char* const kOdd[] = {"",     "1.5",  "-0.25", ".5",    "1e3",   "1e40",  "-1e40",
                                         "1e-50", "1.2.3", "+-1",  "nan",   "inf",   "-inf",  "NaN",
                                         "1e",    "e5",    ".",    "-.5",   "5.",    "3.4028235e38",
                                         "3.4028236e38", "1.17549435e-38", "0x1p3", " 2 ", "-0", "1,5"};
      // The odd cell "1,5" holds an unquoted separator, so it splits in two and pushes the rest of
      // the row one column along.
      if (Pick(3) == 0) return kOdd[Pick(std::size(kOdd))];
      std::string s = Space() + Sign() + Digits(1 + Pick(5));
      if (Pick(2)) s += "." + Digits(Pick(8));
      if (Pick(8) == 0) s += "e" + Sign() + Digits(1 + Pick(2));
      return s + Space();
    }
    if (type == "BigInteger") {
      static const char* const kOdd[] = {"",   "1.5", "1e5", "+0", "-0", "007", " ", "-", "+", "--5",
                                         "12a", "999999999999999999", "1000000000000000000",
                                         "-999999999999999999", "-1000000000000000000",
                                         "9223372036854775807", "9223372036854775808"};
      if (Pick(3) == 0) return kOdd[Pick(std::size(kOdd))];
      // Up to 45 digits, far past 64 bits; the odd cells sit around 18 and 19 digits.
      return Space() + Sign() + Digits(1 + Pick(Pick(3) ? 12 : 45)) + Space();
    }
    // Used for all remaining types and for cells without a field. The comma in the long Chinese
    // text is the full-width one, so it does not split the cell.
    static const char* const kTexts[] = {"", "a", " a \"b ", "短", "一个相当长的中文描述文本，超过十五个字节",
                                         "Prefabs/Role/DeliveryRider", "x y", "\"quoted\"", "#not a comment",
                                         "a text long enough to need its own allocation"};
    return kTexts[Pick(std::size(kTexts))];
  }

  template <class E> static void AddNames(std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& to) {
    auto& [name, members] = to.emplace_back(EnumMembers<E>::Name, std::vector<std::string_view>{});
    for (const auto& member : EnumMembers<E>::List) members.push_back(member.first);
  }

  static const std::vector<std::string_view>& EnumNames(std::string_view type) {
    // Built on the first call and kept, so the returned reference stays valid.
    static const auto all = [] {
      std::vector<std::pair<std::string_view, std::vector<std::string_view>>> v;
      AddNames<Quality>(v);
      AddNames<Sex>(v);
      AddNames<RoomDisplayModel>(v);
      AddNames<Vehicle>(v);
      AddNames<MissionType>(v);
      AddNames<TaskType>(v);
      AddNames<TaskGuide>(v);
      return v;
    }();
    for (const auto& [name, members] : all)
      if (name == type) return members;
    // A row type that uses a new enumeration ends up here until that enumeration is added to the
    // list above.
    throw std::logic_error("an enumeration the sheet maker does not know: " + std::string(type));
  }

  std::mt19937 rng_;
};

}  // namespace

TEST(TableBindDigest, ShippedSheetsOfEveryTownBindAsBefore) {
  Digest d;
  std::size_t sheets = 0;
  for (const char* town : kTowns) {
    DataTables tables;
    for (auto sheet : DataTables::SheetNames()) {
      std::ifstream in(AssetsRoot() + "/Package/Excel/" + town + "/Config_csv/" + std::string(sheet) + ".csv",
                       std::ios::binary);
      ASSERT_TRUE(in) << town << "/" << sheet;
      std::ostringstream s;
      s << in.rdbuf();
      // All sheets of a town go into the same tables, whose rows are added to the digest once the
      // town is complete.
      Bind(sheet, s.str(), tables, d);
      ++sheets;
    }
    AddTables(tables, d);
  }
  // Catches a sheet list that has shrunk, separately from a change of values.
  EXPECT_EQ(sheets, std::size(kTowns) * DataTables::SheetCount);
  EXPECT_EQ(d.Value(), kShippedDigest) << "digest now 0x" << std::hex << d.Value()
                                       << " (update it only when the sheets changed on purpose)";
}

TEST(TableBindDigest, MadeUpSheetsBindAsBefore) {
  Digest d;
  SheetMaker maker(20261227);
  for (int round = 0; round < 24; ++round) {
    DataTables tables;
    // The list only supplies the row type here; Bind fills the same tables by sheet name.
    tables.ForEachSheet([&](std::string_view name, auto& list) {
      using Row = typename std::remove_cvref_t<decltype(list)>::element_type::value_type;
      std::string text = maker.Make<Row>();
      // The sheet text goes in as well, so the digest also notices a change in the maker itself.
      d.Add(text);
      Bind(name, text, tables, d);
    });
    AddTables(tables, d);
  }
  EXPECT_EQ(d.Value(), kMadeUpDigest) << "digest now 0x" << std::hex << d.Value();
}
