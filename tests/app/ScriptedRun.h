#pragma once
// Runs the real game headless with a scripted input in a fresh data folder and hands back its log.
#include <filesystem>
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

// The exit code of the run; `lines` receives every log line.
inline int RunScripted(const std::filesystem::path& script, double seconds, unsigned seed, const iotest::TempDir& data,
                       std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  int code = -1;
  BootWorld::ResetRun();
  const fs::path assets = fs::path(MORVENFOLD_SOURCE_DIR) / "Assets";
  engine::Settings s;
  s.headless = true;
  s.seconds = seconds;
  s.frameTime = 1.0 / 60.0;
  s.seed = seed;
  s.dataDir = data.Str();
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
      code = app.Run();
    }
    engine::Log::SetFile("");
    for (const auto& l : capture.Lines()) lines.push_back(l.text);
  }
  BootWorld::ResetRun();
  return code;
}
