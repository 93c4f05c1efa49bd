#pragma once
// The preload workers, one per kind of job, all counted on one job counter.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Watcher.h"

namespace engine {
struct Asset;
}

class ResLoaderHelper {
public:
  ResLoaderHelper();

  std::shared_ptr<Helper::Watcher> watcher;

  void LoadFont(const std::vector<std::string>& fontnames);
  void LoadFUI(const std::vector<std::string>& packages);
  void LoadTables(const std::vector<std::string>& towns);
  void LoadPreabs(std::function<void(const std::string&, std::shared_ptr<const engine::Asset>)> callback);

  static std::string FontPath(const std::string& name);
  static std::string TablePath(const std::string& town, const std::string& sheet);
  static constexpr const char* kPreloadList = "Assets/Package/PreloadFiles.bytes";

private:
  // A job that could not be done still counts, so the preload always ends; it is logged.
  static void FailedJob(const std::string& what, const std::string& why);
};
