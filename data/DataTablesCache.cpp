/*
 * Builds the lookup dictionaries for one town's keyed sheets and scans the range sheets row by
 * row. Init points each dictionary at rows inside the bound lists and holds those lists in
 * builtFrom_. Range scans read the current DataTables on each call instead, so they see a newly
 * bound sheet without a rebuild.
 */
#include "data/DataTablesCache.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace {

template <class R, class Dict, class KeyOf>
bool Rebuild(std::string_view town, std::string_view sheet, std::string_view keyName, const TableList<R>& list,
             Dict& dict, KeyOf keyOf, std::vector<std::shared_ptr<const void>>& keep) {
  dict = Dict{};
  std::string where = town.empty() ? std::string(sheet) : fmt::format("{}/{}", town, sheet);
  if (!list) {
    engine::Log::Error(fmt::format("[Excel] {}: the sheet is not bound; its lookups give nothing", where));
    return false;
  }
  keep.push_back(list);
  bool ok = true;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const R& row = (*list)[i];
    auto key = keyOf(row);
    if (!key) {
      engine::Log::Error(fmt::format("[Excel] {}: row {} has no {}; the row is left out", where, i + 1, keyName));
      ok = false;
      continue;
    }
    // emplace leaves an existing key alone, which is what keeps the first of two rows with the
    // same key.
    if (!dict.emplace(*key, &row).second) {
      engine::Log::Error(
          fmt::format("[Excel] {}: duplicate {} {}; the first row is kept", where, keyName, *key));
      ok = false;
    }
  }
  return ok;
}

// An integer key always has a value, so only sheets with text keys can have rows left out.
template <class T> std::optional<int> IntKey(const T& v) { return static_cast<int>(v); }
inline std::optional<std::string> TextKey(const TableText& v) { return v; }

template <class R> const R* FirstInRange(const TableList<R>& list, int key) {
  if (!list) throw engine::NullReferenceError("range sheet is not bound");
  for (const R& row : *list)
    if (row.InRange(key)) return &row;
  return nullptr;
}

}  // namespace

// datas must outlive the cache, which stores its address. Using &= without short-circuit rebuilds
// every sheet even after one fails. The old lists are released only at the end, so row pointers
// from before a rebind may dangle once this returns.
bool DataTablesCache::Init(const DataTables& datas, std::string_view town) {
  _datas = &datas;
  std::vector<std::shared_ptr<const void>> keep;
  bool ok = true;
#define MF_KEY_Int(v) IntKey(v)
#define MF_KEY_Text(v) TextKey(v)
#define MF_TABLE_REBUILD(S, K, Kind)                                                                  \
  ok &= Rebuild(town, #S, #K, datas.S, S, [](const S##Row& r) { return MF_KEY_##Kind(r.K); }, keep);
  MF_TABLE_KEYED_SHEETS(MF_TABLE_REBUILD)
#undef MF_TABLE_REBUILD
#undef MF_KEY_Int
#undef MF_KEY_Text
  builtFrom_ = std::move(keep);
  return ok;
}

const DataTables& DataTablesCache::Datas() const {
  if (!_datas) throw engine::NullReferenceError("the table cache is used before it was built");
  return *_datas;
}

const CompanyRangeTipsRateRow* DataTablesCache::GetRangeCompanyRangeTipsRate(int key) const {
  return FirstInRange(Datas().CompanyRangeTipsRate, key);
}
const OrderGenerateRateRow* DataTablesCache::GetRangeOrderGenerateRate(int key) const {
  return FirstInRange(Datas().OrderGenerateRate, key);
}
const SynthesisFoodNumberRow* DataTablesCache::GetRangeSynthesisFoodNumber(int key) const {
  return FirstInRange(Datas().SynthesisFoodNumber, key);
}
