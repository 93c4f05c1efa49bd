// Reading the configuration tables (all sheets of all towns: split, convert, bind) against Debian's
// libcsv splitting the same bytes, and the money operations the game runs per order and per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/CSVParse.h"
#include "data/DataTablesCache.h"
#include "data/ExcelBinder.h"
#include "data/Money.h"

#ifdef MORVENFOLD_HAVE_LIBCSV
#include <csv.h>
#endif

namespace {

// Measures how fast sheet text becomes table rows and how fast Money's operations run. LoadCorpus
// reads the sheets into memory once, and each sheet benchmark calls it ahead of its timed loop, so
// disk reading stays out of the figures. Three of them cover splitting, binding, and binding plus
// the cache; the libcsv one splits the same bytes. The Money benchmarks use no sheets and take a
// number of digits as their argument.
struct SheetText {
  std::string name;
  std::string text;
};

// Sheets are grouped by town because each town fills a DataTables of its own; bytes and sheets are
// totals over all towns.
struct Corpus {
  std::vector<std::vector<SheetText>> towns;
  std::size_t bytes = 0;
  std::size_t sheets = 0;
};

const Corpus& LoadCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    const char* env = std::getenv("MORVENFOLD_ASSETS");
    std::string root = env && *env ? env : std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";
    for (const char* town : {"shipin", "Sanya", "wulumuqi", "Haerbin", "Shanghai"}) {
      auto& sheets = c.towns.emplace_back();
      for (auto name : DataTables::SheetNames()) {
        std::ifstream in(root + "/Package/Excel/" + town + "/Config_csv/" + std::string(name) + ".csv",
                         std::ios::binary);
        std::ostringstream s;
        // A file that cannot be opened gives an empty text, which is still added and counted in
        // sheets.
        s << in.rdbuf();
        sheets.push_back({std::string(name), s.str()});
        c.bytes += sheets.back().text.size();
        ++c.sheets;
      }
    }
    return c;
  }();
  return corpus;
}

void BM_ParseAndBindAllSheets(benchmark::State& state) {
  const Corpus& c = LoadCorpus();
  for (auto _ : state) {
    for (const auto& town : c.towns) {
      DataTables tables;
      for (const auto& s : town) ExcelBinder::BindDatas(s.name, s.text, tables);
      benchmark::DoNotOptimize(tables);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.bytes));
  state.counters["sheets"] = static_cast<double>(c.sheets);
}
BENCHMARK(BM_ParseAndBindAllSheets)->Unit(benchmark::kMillisecond);

void BM_ParseBindAndCacheAllTowns(benchmark::State& state) {
  const Corpus& c = LoadCorpus();
  for (auto _ : state) {
    for (const auto& town : c.towns) {
      DataTables tables;
      for (const auto& s : town) ExcelBinder::BindDatas(s.name, s.text, tables);
      DataTablesCache cache;
      // The binding before this is the same as in BM_ParseAndBindAllSheets, so the gap between the
      // two figures is the cache's cost.
      cache.Init(tables);
      benchmark::DoNotOptimize(cache);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_ParseBindAndCacheAllTowns)->Unit(benchmark::kMillisecond);

// Splitting only, with the game's reader: the part comparable with libcsv.
void BM_SplitAllSheets(benchmark::State& state) {
  const Corpus& c = LoadCorpus();
  // One vector serves every row, so its storage is reused. The views in it point into the corpus
  // text, and each row replaces the last one's.
  std::vector<std::string_view> cells;
  for (auto _ : state) {
    std::size_t fields = 0, line = 0;
    for (const auto& town : c.towns)
      for (const auto& s : town) {
        CsvReader reader(s.text);
        // Next hands out data rows only, so the header's cells are added here: a header id,name
        // and one row 1,a make 2 + 2 = 4.
        fields += reader.Columns().size();
        while (reader.Next(cells, line)) fields += cells.size();
      }
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_SplitAllSheets)->Unit(benchmark::kMillisecond);

#ifdef MORVENFOLD_HAVE_LIBCSV
struct LibcsvCount {
  std::size_t fields = 0, rows = 0;
};
void OnField(void*, size_t, void* data) { ++static_cast<LibcsvCount*>(data)->fields; }
void OnRow(int, void* data) { ++static_cast<LibcsvCount*>(data)->rows; }

void BM_LibcsvSplitAllSheets(benchmark::State& state) {
  const Corpus& c = LoadCorpus();
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) {
    state.SkipWithError("csv_init failed");
    return;
  }
  for (auto _ : state) {
    LibcsvCount count;
    for (const auto& town : c.towns)
      for (const auto& s : town) {
        csv_parse(&parser, s.text.data(), s.text.size(), OnField, OnRow, &count);
        // Hands over a last row that has no line end and resets the parser; without it that row
        // would run on into the next sheet.
        csv_fini(&parser, OnField, OnRow, &count);
      }
    benchmark::DoNotOptimize(count);
  }
  csv_free(&parser);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_LibcsvSplitAllSheets)->Unit(benchmark::kMillisecond);
#endif

// Makes an n-digit number: Digits(10, '4') is 4777777777. n must be at least 1, since s[0] is
// written, and a lead other than '0' keeps the full length.
Money Digits(int n, char lead) {
  std::string s(static_cast<std::size_t>(n), '7');
  s[0] = lead;
  return Money::FromString(s);
}

void BM_MoneyAdd(benchmark::State& state) {
  Money a = Digits(static_cast<int>(state.range(0)), '4'), b = Digits(static_cast<int>(state.range(0)), '3');
  for (auto _ : state) {
    // With sevens below the lead, every digit there carries: 4777777777 + 3777777777 = 8555555554,
    // still ten digits.
    Money c = a + b;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_MoneyAdd)->Arg(10)->Arg(30)->Arg(60);

void BM_MoneyCompare(benchmark::State& state) {
  Money a = Digits(static_cast<int>(state.range(0)), '4'), b = Digits(static_cast<int>(state.range(0)), '3');
  for (auto _ : state) {
    bool less = a < b;
    benchmark::DoNotOptimize(less);
    // Has the compiler treat a as used in each pass, so the comparison is not worked out once and
    // reused.
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_MoneyCompare)->Arg(10)->Arg(30)->Arg(60);

void BM_MoneyToString(benchmark::State& state) {
  Money a = Digits(static_cast<int>(state.range(0)), '9');
  for (auto _ : state) {
    std::string s = a.ToString();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_MoneyToString)->Arg(10)->Arg(30)->Arg(60);

void BM_MoneyParse(benchmark::State& state) {
  // The text is made once, outside the loop, so only the parsing is timed.
  std::string s = Digits(static_cast<int>(state.range(0)), '9').ToString();
  for (auto _ : state) {
    auto m = Money::Parse(s);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_MoneyParse)->Arg(10)->Arg(30)->Arg(60);

}  // namespace
