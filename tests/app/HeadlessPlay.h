#pragma once
// Runs the real game headless over a data folder with a scripted input and collects its log lines
// and the saves it left.
#include <nlohmann/json.hpp>

#include <cstdint>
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

namespace headless {

namespace fs = std::filesystem;

struct Played {
  int code = -1;
  std::vector<std::string> lines;
  nlohmann::json global, town;
};

inline nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) return {};
  return nlohmann::json::parse(in, nullptr, false);
}

inline void WriteJson(const fs::path& p, const nlohmann::json& j) {
  std::ofstream out(p);
  out << j.dump();
}

// calendarOffset moves the calendar clock by that many seconds for the run (the time away, the day).
inline Played Play(const fs::path& script, double seconds, const iotest::TempDir& data, double frameTime = 1.0 / 60.0,
                   std::int64_t calendarOffset = 0) {
  Played r;
  BootWorld::ResetRun();
  const fs::path assets = fs::path(MORVENFOLD_SOURCE_DIR) / "Assets";
  engine::Settings s;
  s.headless = true;
  s.seconds = seconds;
  s.frameTime = frameTime;
  s.seed = 20261226;
  s.dataDir = data.Str();
  s.assets = assets.string();
  s.inputScript = script.string();
  s.calendarOffset = calendarOffset;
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
  r.global = ReadJson(data.Path() / "os__GlobalDataManager.save");
  r.town = ReadJson(data.Path() / "os__shipin.save");
  return r;
}

inline int Count(const std::vector<std::string>& lines, const std::string& fragment) {
  int n = 0;
  for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
  return n;
}

inline std::string Joined(const std::vector<std::string>& lines, const std::string& fragment) {
  std::ostringstream out;
  for (const auto& l : lines)
    if (l.find(fragment) != std::string::npos) out << l << "\n";
  return out.str();
}

}  // namespace headless
