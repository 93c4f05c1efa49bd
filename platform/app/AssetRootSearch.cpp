#include "platform/app/AssetRootSearch.h"

#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

std::string ExecutablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  if (!argv0 || !*argv0) return {};
  fs::path given(argv0);
  // A bare name came from PATH; without the kernel's answer there is nothing reliable to go on.
  if (!given.has_parent_path()) return {};
  fs::path absolute = fs::absolute(given, ec);
  return ec ? std::string() : absolute.lexically_normal().string();
}

AssetRootSearch FindAssetRoot(const std::string& executable) {
  AssetRootSearch result;
  if (executable.empty()) return result;
  constexpr int kLevelsUp = 3;  // build/<kind>/app/morvenfold sits three folders below the source tree
  fs::path dir = fs::path(executable).parent_path();
  for (int level = 0; level <= kLevelsUp && !dir.empty(); ++level) {
    for (const fs::path& candidate : {dir / "Assets", dir / "share" / "morvenfold" / "Assets"}) {
      result.searched.push_back(candidate.string());
      std::error_code ec;
      if (fs::is_directory(candidate, ec)) {
        result.found = candidate.string();
        return result;
      }
    }
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return result;
}

}  // namespace engine
