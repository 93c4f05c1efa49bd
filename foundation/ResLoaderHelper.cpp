/*
 * Starts asynchronous preload jobs and reports each one to a shared watcher. Every loader raises
 * the count before it starts its requests, and each job lowers it once when it succeeds, fails or
 * is skipped. Completion handlers hold the watcher weakly, so a pending request does not keep an
 * abandoned preload's counter alive.
 */
#include "foundation/ResLoaderHelper.h"

#include <exception>

#include "data/CSVParse.h"
#include "data/DataTables.h"
#include "data/ExcelBinder.h"
#include "data/GlobalDataManager.h"
#include "foundation/LogSection.h"
#include "foundation/UiHooks.h"
#include "platform/assets/Assets.h"

ResLoaderHelper::ResLoaderHelper() : watcher(std::make_shared<Helper::Watcher>()) {}

std::string ResLoaderHelper::FontPath(const std::string& name) { return "Assets/Package/Fonts/" + name + ".ttf"; }

std::string ResLoaderHelper::TablePath(const std::string& town, const std::string& sheet) {
  return "Assets/Package/Excel/" + town + "/Config_csv/" + sheet + ".csv";
}

void ResLoaderHelper::FailedJob(const std::string& what, const std::string& why) {
  LogSection::LogWarning("预加载任务失败，跳过: " + what + " (" + why + ")", LogSection::kPreLoadingPhase);
}

void ResLoaderHelper::LoadFont(const std::vector<std::string>& fontnames) {
  // The whole batch is counted before the first request, so an early finish cannot bring the count
  // to zero while others are still to start.
  watcher->Produce(static_cast<std::int32_t>(fontnames.size()));
  for (const std::string& name : fontnames) {
    // Mapped: a run without a window never touches a glyph, so the font costs no memory there.
    auto request = engine::Assets::Global().LoadAsync(FontPath(name), engine::AssetType::Any, engine::AssetRead::Mapped);
    std::weak_ptr<Helper::Watcher> w = watcher;
    request->OnCompleted([w, name](const engine::AssetRequest& done) {
      UiHooks::RegisterFont(name, done.Result());
      if (auto counter = w.lock()) counter->Consume();
    });
  }
}

void ResLoaderHelper::LoadFUI(const std::vector<std::string>& packages) {
  watcher->Produce(static_cast<std::int32_t>(packages.size()));
  for (const std::string& entry : packages) {
    std::weak_ptr<Helper::Watcher> w = watcher;
    UiHooks::AddPackageAsync(
        "Assets/Package/" + entry,
        [w, entry](const std::string&) {
          if (auto counter = w.lock()) counter->Consume();
          UiHooks::RecordLoadedPackage(entry);
        },
        [w, entry](const std::string& why) {
          FailedJob(entry, why);
          if (auto counter = w.lock()) counter->Consume();
        });
  }
}

void ResLoaderHelper::LoadTables(const std::vector<std::string>& towns) {
  const std::vector<std::string> sheets = CSVParse::GetSheetList<DataTables>();
  // One job per town and sheet: 5 towns with 10 sheets make 50.
  watcher->Produce(static_cast<std::int32_t>(towns.size() * sheets.size()));
  for (const std::string& town : towns) {
    for (const std::string& sheet : sheets) {
      std::string path = TablePath(town, sheet);
      auto request = engine::Assets::Global().LoadAsync(path, engine::AssetType::Any);
      std::weak_ptr<Helper::Watcher> w = watcher;
      request->OnCompleted([w, town, sheet, path](const engine::AssetRequest& done) {
        // Checked before binding, so a late result of an abandoned preload leaves the data tables
        // untouched.
        auto counter = w.lock();
        if (!counter) return;
        if (!done.Result()) {
          FailedJob(path, done.Error());
        } else {
          // An exception leaving this handler would skip the Consume below and the preload would
          // never end; a sheet that cannot be bound is logged and counted instead.
          try {
            ExcelBinder::BindDatas(sheet, done.Result()->Text(), GlobalDataManager::GetDataTables(town));
          } catch (const std::exception& e) {
            FailedJob(path, e.what());
          }
        }
        counter->Consume();
      });
    }
  }
}

void ResLoaderHelper::LoadPreabs(std::function<void(const std::string&, std::shared_ptr<const engine::Asset>)> callback) {
  // The list file is itself a job, which holds the count up until the number of its entries is
  // known.
  watcher->Produce(1);
  auto request = engine::Assets::Global().LoadAsync(kPreloadList, engine::AssetType::Any);
  std::weak_ptr<Helper::Watcher> w = watcher;
  request->OnCompleted([w, callback](const engine::AssetRequest& done) {
    auto counter = w.lock();
    if (!counter) return;
    std::vector<std::string> lines;
    if (done.Result()) {
      const std::string& text = done.Result()->Text();
      std::size_t start = 0;
      while (true) {
        std::size_t end = text.find('\n', start);
        // The text after the last newline is kept as a line too, so "a\r\nb\r\n" gives "a\r",
        // "b\r" and an empty line.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    // Entries are added before the list's own job is given back. With three lines the count goes
    // 1, 4, 3; the other order would touch zero and end the preload early. If the list could not
    // be read, there are no lines and only its own job is returned.
    counter->Produce(static_cast<std::int32_t>(lines.size()));
    counter->Consume();
    for (std::string line : lines) {
      std::erase(line, '\r');
      // Blank lines were counted above, so they must be consumed here although nothing is loaded.
      if (line.size() < 2) {
        counter->Consume();
        continue;
      }
      auto item = engine::Assets::Global().LoadAsync("Assets/Package/" + line, engine::AssetType::Any);
      item->OnCompleted([w, callback, line](const engine::AssetRequest& loaded) {
        // Also called when the load failed, so the callback has to accept an empty asset.
        if (callback) callback(line, loaded.Result());
        if (auto c = w.lock()) c->Consume();
      });
    }
  });
}
