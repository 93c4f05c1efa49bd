#include "platform/app/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "platform/app/PlatformServices.h"
#include "platform/assets/Assets.h"
#include "platform/bundles/AssetResolver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Calendar.h"
#include "platform/device/Preferences.h"
#include "platform/device/Random.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::atomic<bool> gStop{false};
constexpr double kRealFrame = 1.0 / 60.0;

#ifndef MORVENFOLD_VERSION
#define MORVENFOLD_VERSION "unknown"
#endif

// Local wall-clock time with its offset from UTC, e.g. "2025-03-01 14:05:09 +0100".
std::string WallClockNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[64] = {};
  if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local) == 0)
    return "unknown time";
  return text;
}

std::string StartLine() { return fmt::format("morvenfold {}: run started {}", MORVENFOLD_VERSION, WallClockNow()); }
}  // namespace

struct Application::Parts {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PlatformServices> services;
  std::unique_ptr<InputScriptPlayer> player;
  std::unique_ptr<InputRecorder> recorder;
  std::unique_ptr<DisplayBackend> display;
};

Application::Application(Settings settings) : settings_(std::move(settings)), parts_(std::make_unique<Parts>()) {}

Application::~Application() {
  // Subsystems unhook from the engine before it goes.
  if (parts_->display) parts_->display->Close();
  parts_->display.reset();
  parts_->recorder.reset();
  parts_->player.reset();
  parts_->services.reset();
  parts_->engine.reset();
  Assets::Global().Clear();
  if (logOpened_) Log::SetFile("");
}

Engine* Application::GetEngine() const { return parts_->engine.get(); }
SceneLoader* Application::GetSceneLoader() const { return parts_->services ? &parts_->services->Scenes() : nullptr; }
InputSystem* Application::GetInput() const { return parts_->services ? &parts_->services->Input() : nullptr; }

void Application::RequestStop() { gStop = true; }

int Application::Fail(const std::string& reason) {
  // One line on standard error; the log file (when open) keeps it too.
  Log::SetStderr(false);
  Log::Error(reason);
  Log::SetStderr(true);
  std::fprintf(stderr, "morvenfold: %s\n", reason.c_str());
  return 2;
}

bool Application::OpenDisplay(std::string& reason) {
  const Settings& s = settings_;
  if (s.headless) return true;
  if (!WindowFactory) {
    if (s.window) {
      reason = "--window: this build has no window back end (SDL2 was not found when it was built)";
      return false;
    }
    Log::Info("No window back end in this build: running headless");
    return true;
  }
  if (!s.window && !DisplayAvailable()) {
    Log::Info("No display to open a window on: running headless");
    return true;
  }
  auto display = WindowFactory();
  std::string error;
  if (!display || !display->Open(s.screenWidth, s.screenHeight, error)) {
    if (s.window) {
      reason = "the window cannot be opened: " + error;
      return false;
    }
    Log::Info("The window cannot be opened (" + error + "): running headless");
    return true;
  }
  display->SetOverlay(Overlay);
  parts_->display = std::move(display);
  return true;
}

int Application::Run() {
  const Settings& s = settings_;
  gStop = false;
  std::string logFile = s.logFile.empty() ? (fs::path(s.dataDir) / "morvenfold.log").string() : s.logFile;
  if (!Log::SetFile(logFile)) return Fail("log file cannot be opened: '" + logFile + "'");
  logOpened_ = true;
  // The log is appended to; this line tells the runs apart.
  Log::Info(StartLine());

  InputScript script;
  if (!s.inputScript.empty()) {
    script = InputScript::Load(s.inputScript);
    if (!script.Ok()) return Fail(script.error);
  }

  Assets& assets = Assets::Global();
  assets.Clear();
  assets.SetRoot(s.assets);
  // Downloaded bundles over the shipped assets; used only while their signature verifies.
  if (!s.dataDir.empty()) {
    auto bundles = std::make_shared<BundleStore>(s.dataDir, s.assets, s.bundlePublicKey);
    bundles->Open();
    SetActiveBundleStore(bundles);
  }
  std::string firstScene = s.scene;
  if (firstScene.empty() && assets.Exists(kBootScene, AssetType::Scene)) firstScene = kBootScene;
  if (!firstScene.empty() && !assets.Exists(firstScene, AssetType::Scene))
    return Fail("scene not found: '" + firstScene + "'");

  if (s.seed) Random::Global().Seed(*s.seed);
  Screen::SetSize(s.screenWidth, s.screenHeight);
  Preferences::Global().Open(s.dataDir);
  std::string displayError;
  if (!OpenDisplay(displayError)) return Fail(displayError);
  DisplayBackend* display = parts_->display.get();
  if (!s.screenshot.empty() && !display) return Fail("--screenshot: this run has no window, so no frame is drawn");

  // A moved calendar (tests of the day change and of the time away) holds for this run only.
  struct CalendarOffset {
    explicit CalendarOffset(std::int64_t seconds) : moved(seconds != 0) {
      if (moved) Calendar::SetSource([d = std::chrono::seconds(seconds)] { return Calendar::Clock::now() + d; });
    }
    ~CalendarOffset() {
      if (moved) Calendar::UseSystemClock();
    }
    bool moved;
  } calendarOffset(s.calendarOffset);
  if (calendarOffset.moved) Log::Info(fmt::format("Calendar moved by {} s: {}", s.calendarOffset, Calendar::LocalNow().ToString()));

  EngineOptions options;
  options.virtualClock = s.frameTime.has_value();
  parts_->engine = std::make_unique<Engine>(options);
  Engine& engine = *parts_->engine;
  // With a fixed frame time the calendar runs on the game's clock from the moment of start, so deadlines
  // kept as calendar moments (incidents, the online counter) fall in the same frame however fast the
  // machine plays the run.
  struct GameTimeCalendar {
    GameTimeCalendar(const Engine& engine, bool on) : on(on) {
      if (!on) return;
      Calendar::FollowClock([&engine] { return engine.RealNow(); });
    }
    ~GameTimeCalendar() {
      if (on) Calendar::UseSystemClock();
    }
    bool on;
  } gameTimeCalendar(engine, options.virtualClock);
  parts_->services = std::make_unique<PlatformServices>(engine, assets, ComponentRegistry::Global());
  if (!script.commands.empty())
    parts_->player = std::make_unique<InputScriptPlayer>(engine, parts_->services->Input(), std::move(script));
  if (!s.recordFile.empty()) {
    parts_->recorder = std::make_unique<InputRecorder>(engine, parts_->services->Input());
    if (!parts_->recorder->Open(s.recordFile)) return Fail("--record: cannot write '" + s.recordFile + "'");
  }
  if (OnStarted) OnStarted(*this);
  if (!firstScene.empty()) parts_->services->Scenes().LoadSceneAsync(firstScene, LoadSceneMode::Single);

  auto elapsed = [&] { return static_cast<double>(engine.UnscaledTime()); };
  InputSystem& input = parts_->services->Input();
  // Input that arrived goes into the queue the step dispatches; drawing shows what the step left.
  auto frame = [&](auto step) {
    if (display && !display->PumpEvents(input)) return false;
    step();
    if (display) {
      display->DrawFrame(engine);
      display->Present();
    }
    return true;
  };
  while (!gStop && !engine.QuitRequested()) {
    if (s.frameTime) {
      // Stop when one more frame would pass the run length by more than half a frame.
      if (s.seconds && elapsed() + *s.frameTime * 0.5 >= *s.seconds) break;
      if (!frame([&] { engine.Step(static_cast<float>(*s.frameTime)); })) break;
    } else {
      if (s.seconds && elapsed() >= *s.seconds) break;
      auto start = std::chrono::steady_clock::now();
      if (!frame([&] { engine.Step(); })) break;
      std::this_thread::sleep_until(start + std::chrono::duration<double>(kRealFrame));
    }
  }

  int code = 0;
  if (display && !s.screenshot.empty()) {
    std::string error;
    display->DrawFrame(engine);  // the presented frame is gone from the back buffer; draw it again
    if (display->SaveScreenshot(s.screenshot, error)) Log::Info("Screenshot written: '" + s.screenshot + "'");
    else {
      Log::Error("screenshot not written: '" + s.screenshot + "': " + error);
      code = 1;
    }
  }
  engine.Quit();
  Preferences::Global().Save();
  SetActiveBundleStore(nullptr);
  Log::Info(fmt::format("morvenfold: quit after {} frames", engine.FrameCount()));
  return code;
}

}  // namespace engine
