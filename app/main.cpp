// The morvenfold executable: settings from the command line, a settings file and defaults, then
// the application's frame loop.
#include <csignal>
#include <cstdio>

#include "foundation/CodeHotfixManager.h"
#include "foundation/ResDownloader.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/TcpClient.h"
#include "features/PMHelperOverlay.h"
#include "platform/app/Application.h"
#include "platform/app/AssetRootSearch.h"
#include "platform/app/Settings.h"
#include "platform/scene/ComponentRegistry.h"
#ifdef MORVENFOLD_WINDOW
#include "platform/window/WindowBackend.h"
#endif

namespace {
void OnSignal(int) { engine::Application::RequestStop(); }
}  // namespace

int main(int argc, char** argv) {
  // The shipped assets are looked for where this executable runs from, not where it was built.
  engine::AssetRootSearch search = engine::FindAssetRoot(engine::ExecutablePath(argc > 0 ? argv[0] : nullptr));
  engine::SettingsDefaults defaults;
  defaults.assets = search.found;
  defaults.assetsSearched = search.searched;
  engine::SettingsResult parsed = engine::ParseSettings(argc, argv, defaults);
  if (!parsed.run) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (!parsed.message.empty() && parsed.message.back() != '\n') std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The game's own settings: the update server, the developer remote log, the hot-fix assets.
  ResDownloader::SetServerUrl(parsed.settings.bundleUrl);
  TcpClient::SetRemoteAddress(parsed.settings.remoteLog);
  CodeHotfixManager::SetAssetRoot(parsed.settings.assets);
  engine::Application app(parsed.settings);
#ifdef MORVENFOLD_WINDOW
  app.WindowFactory = engine::MakeWindowBackend;
#endif
  app.Overlay = PMHelperOverlay();
  // The game's component types and its data folder, before the boot scene opens.
  app.OnStarted = [](engine::Application& a) {
    InstallBoot(engine::ComponentRegistry::Global(), a.GetSettings().dataDir);
  };
  return app.Run();
}
