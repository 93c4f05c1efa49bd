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

// Index of the first line with the fragment, or -1.
inline int IndexOf(const std::vector<std::string>& lines, const std::string& fragment) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
  return -1;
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

// A first run of a fresh data folder writes the saves; the town then has its first `branches` branches
// built, the first-run guide is done, the player is at level 1 and holds plenty of gold.
inline bool BuiltTown(const iotest::TempDir& data, int branches) {
  const fs::path idle = data.Path() / "idle.txt";
  std::ofstream(idle) << "# nothing: the game writes its saves\n";
  Played first = Play(idle, 3, data);
  if (first.code != 0 || !first.global.is_object() || !first.town.is_object()) return false;
  nlohmann::json global = first.global, town = first.town;
  global["IsNewGuide_1"] = true;
  global["IsNewGuide_2"] = true;
  global["PlayerData"]["gold"] = "10000000";
  global["PlayerData"]["playerLevel"] = 1;
  for (int i = 1; i <= branches; ++i) town["rests"]["区域" + std::to_string(i)]["level"] = 1;
  WriteJson(data.Path() / "os__GlobalDataManager.save", global);
  WriteJson(data.Path() / "os__shipin.save", town);
  return true;
}

struct GoldMove {
  long long before = 0, after = 0;
};

// The "Incident reward|penalty <what>: ±A, gold B -> G" lines of one kind.
inline std::vector<GoldMove> GoldMoves(const std::vector<std::string>& lines, const std::string& kind,
                                       const std::string& what) {
  std::vector<GoldMove> out;
  const std::string head = "Incident " + kind + " " + what + ": ";
  for (const auto& l : lines) {
    const auto at = l.find(head);
    const auto gold = l.find(", gold ", at == std::string::npos ? 0 : at);
    const auto arrow = l.find(" -> ", gold == std::string::npos ? 0 : gold);
    if (at == std::string::npos || gold == std::string::npos || arrow == std::string::npos) continue;
    out.push_back({std::stoll(l.substr(gold + 7, arrow - gold - 7)), std::stoll(l.substr(arrow + 4))});
  }
  return out;
}

}  // namespace headless
