#pragma once
// Runs the real game headless over a data folder with an --input script, as the executable would, and
// gives its exit code, its log lines and the saved global and "shipin" records.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/BootComponentTypes.h"
#include "foundation/CodeHotfixManager.h"
#include "foundation/ResDownloader.h"
#include "platform/IoTestSupport.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "tests/foundation/BootWorld.h"

namespace scripted {

struct Run {
  int code = -1;
  std::vector<std::string> lines;
  nlohmann::json global, town;

  int Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
    return n;
  }
  std::string Joined(const std::string& fragment) const {
    std::ostringstream out;
    for (const auto& l : lines)
      if (l.find(fragment) != std::string::npos) out << l << "\n";
    return out.str();
  }
};

inline nlohmann::json ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) return {};
  return nlohmann::json::parse(in, nullptr, false);
}

inline Run Play(const std::filesystem::path& script, double seconds, const std::filesystem::path& dataDir) {
  Run r;
  BootWorld::ResetRun();
  const std::filesystem::path assets = std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets";
  engine::Settings s;
  s.headless = true;
  s.seconds = seconds;
  s.frameTime = 1.0 / 60.0;
  s.seed = 20261226;
  s.dataDir = dataDir.string();
  s.assets = assets.string();
  s.inputScript = script.string();
  ResDownloader::SetServerUrl("");
  CodeHotfixManager::SetAssetRoot(assets);
  {
    engine::LogCapture capture;
    {
      engine::Application app(s);
      app.OnStarted = [](engine::Application& a) {
        InstallBoot(engine::ComponentRegistry::Global(), a.GetSettings().dataDir);
      };
      r.code = app.Run();
    }
    engine::Log::SetFile("");
    for (const auto& l : capture.Lines()) r.lines.push_back(l.text);
  }
  BootWorld::ResetRun();
  r.global = ReadJson(dataDir / "os__GlobalDataManager.save");
  r.town = ReadJson(dataDir / "os__shipin.save");
  return r;
}

}  // namespace scripted
