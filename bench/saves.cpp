// Save files: our writer and reader on a large town record, against nlohmann-json dumping and parsing
// the same data; and the save check when nothing changed (its file operations are counted).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/GlobalDataManager.h"
#include "data/SaveData.h"
#include "data/SaveFile.h"
#include "data/SaveJson.h"
#include "platform/core/Log.h"

namespace {

// Builds 300 merchants with 15 orders each, 500 riders with 3 each (6,000 orders in all), 60 areas
// and 9 rooms. Every value comes from a loop index or a constant, so each run measures the same
// data.
SaveData LargeTown() {
  SaveData save;
  // Chinese and ASCII names are mixed, so the writers meet both text that needs escapes and text
  // that does not.
  const char* foods[] = {"红烧肉", "burger", "牛肉面", "sushi"};
  for (int m = 0; m < 300; ++m) {
    auto merchant = std::make_shared<MerchantData>();
    for (int o = 0; o < 15; ++o) {
      auto order = std::make_shared<OrderData>();
      order->SetResidentialBuilding("居民楼" + std::to_string(o));
      order->SetFoodName(foods[o % 4]);
      order->SetProduceProgress(static_cast<float>(o) / 15.0f);
      order->Quality = static_cast<Quality>(o % 5);
      merchant->Order().push_back(order);
    }
    // The index makes each key unique; a repeated name would not add a merchant, and the record
    // would shrink.
    save.merchants.Set("商店" + std::to_string(m), merchant);
  }
  for (int r = 0; r < 500; ++r) {
    auto rider = std::make_shared<DeliverymanData>();
    rider->SetPrefabName("Rider_" + std::to_string(r % 12));
    rider->SetPos({r * 1.25f, 0.0f, -r * 0.1f});
    rider->SetRot({0.0f, 0.7071068f, 0.0f, 0.7071068f});
    // These orders keep their default field values, unlike the merchants' orders.
    for (int o = 0; o < 3; ++o) rider->AddOrder(std::make_shared<OrderData>());
    save.deliverymans.push_back(rider);
  }
  for (int a = 1; a <= 60; ++a) save.rests.Set("区域" + std::to_string(a), std::make_shared<RestData>());
  for (const char* room : {"经理室", "外观装潢", "培训室", "人力资源部", "科研室", "沙发室", "街机室", "桑拿室", "水疗室"})
    save.CompanyRoomData.Set(room, std::make_shared<RoomData>());
  return save;
}

// The same data as an nlohmann document, built from the records' own field tables.
template <typename T>
nlohmann::ordered_json ToNlohmann(const T& v) {
  using namespace savejson;
  // The branch is picked at compile time, so each type compiles only the code that fits it. A type
  // matching no earlier test reaches the last branch and needs a FieldsOf table, or the build
  // fails.
  if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(v);
  } else if constexpr (std::is_same_v<T, Money> || std::is_same_v<T, DateTime>) {
    // Money can have more digits than a JSON number keeps in a double, so it goes out as text.
    return v.ToString();
  } else if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
    // A null pointer or empty optional becomes an explicit null instead of being left out, so the
    // key stays in its parent object.
    return v ? ToNlohmann(*v) : nlohmann::ordered_json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    auto a = nlohmann::ordered_json::array();
    for (const auto& e : v) a.push_back(ToNlohmann(e));
    return a;
  } else if constexpr (IsOrderedMap<T>::value) {
    // An ordered_json object keeps insertion order, so the keys follow the map's own order; the
    // plain json type would sort them.
    auto o = nlohmann::ordered_json::object();
    for (const auto& [k, e] : v) o[k] = ToNlohmann(e);
    return o;
  } else {
    auto o = nlohmann::ordered_json::object();
    // std::apply unpacks the tuple of field descriptors, and the comma fold adds one key per field
    // in table order, reading each value through its member pointer.
    std::apply([&](const auto&... f) { ((o[std::string(f.name)] = ToNlohmann(v.*(f.member))), ...); },
               FieldsOf<T>::Get());
    return o;
  }
}

// Built at the first call and shared by the benchmarks here. The const does not reach through the
// shared pointers inside, so callers must leave the records alone.
const SaveData& Town() {
  static const SaveData town = LargeTown();
  return town;
}

void BM_SaveJson_Write(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = savejson::ToJson(Town());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveJson_Write)->Unit(benchmark::kMillisecond);

// Each pass reads into a new SaveData, so nothing carries over from the last one; destroying it is
// part of the measured time.
void BM_SaveJson_Read(benchmark::State& state) {
  const std::string text = savejson::ToJson(Town());
  for (auto _ : state) {
    SaveData back;
    savejson::FromJson(text, back);
    benchmark::DoNotOptimize(back);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveJson_Read)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_Dump(benchmark::State& state) {
  // Converted before the loop, so only the dump is timed, while our writer starts from the records
  // themselves.
  const nlohmann::ordered_json doc = ToNlohmann(Town());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = doc.dump(-1, ' ', true);  // ASCII with escapes, like ours
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Nlohmann_Dump)->Unit(benchmark::kMillisecond);

void BM_Nlohmann_Parse(benchmark::State& state) {
  // Our writer's text is the input here too, so both readers get the same bytes; this one stops at
  // a generic document and fills no records.
  const std::string text = savejson::ToJson(Town());
  for (auto _ : state) {
    auto doc = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Nlohmann_Parse)->Unit(benchmark::kMillisecond);

// A save root over a scratch folder whose files were written and read back, so no flag is set.
struct CleanRoot {
  CleanRoot() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/mf-bench-save-XXXXXX";
    folder = mkdtemp(pattern);
    engine::Log::SetStderr(false);
    // Any instance from an earlier benchmark goes before the folder changes, so that the next
    // inst() starts with the new folder.
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::SetDataFolder(folder);
    GlobalDataManager::inst().CheckSaveData();
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::inst();
    GlobalDataManager::SetCurrentScene("shipin");
  }
  ~CleanRoot() {
    // The manager goes first, while its folder still exists.
    GlobalDataManager::DestroyInstance();
    std::filesystem::remove_all(folder);
    engine::Log::SetStderr(true);
  }
  std::string folder;
};

void BM_SaveCheck_NothingChanged(benchmark::State& state) {
  CleanRoot root;
  // Taken after the root is set up, so the files written and read there are not counted. The
  // counter is an average: 200 operations over 100 checks would show 2.
  const auto before = SaveFile::IoCount();
  for (auto _ : state) GlobalDataManager::inst().CheckSaveData();
  state.counters["file_ops_per_check"] =
      static_cast<double>(SaveFile::IoCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveCheck_NothingChanged);

// For contrast: once any global change was marked, every check rewrites the global file.
void BM_SaveCheck_GlobalFlagged(benchmark::State& state) {
  CleanRoot root;
  // Marked after the root is built, because its reload leaves no flag set, and only once for all
  // the checks.
  GlobalDataManager::SetDirty();
  const auto before = SaveFile::IoCount();
  for (auto _ : state) GlobalDataManager::inst().CheckSaveData();
  state.counters["file_ops_per_check"] =
      static_cast<double>(SaveFile::IoCount() - before) / static_cast<double>(state.iterations());
}
// The count is fixed at 100 because each check here writes to disk.
BENCHMARK(BM_SaveCheck_GlobalFlagged)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
