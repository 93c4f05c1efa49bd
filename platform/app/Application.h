#pragma once
// The application: wires settings into the engine, the asset root, scenes, input and preferences,
// runs the frame loop, and quits as a phone application does at exit.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/DisplayBackend.h"
#include "platform/app/Settings.h"

namespace engine {

class Engine;
class SceneLoader;
class InputSystem;

class Application {
public:
  explicit Application(Settings settings);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs until the run length elapses (or a stop signal, or a quit request). Returns the exit code;
  // a setting that turns out bad here (log file, input script, first scene) gives a non-zero code
  // and a one-line reason on standard error.
  int Run();

  // Called once the engine and its subsystems exist, before the first frame (the game hooks in here).
  std::function<void(Application&)> OnStarted;
  // Makes the window back end; none (tests and tools) always runs headless.
  DisplayBackendFactory WindowFactory;
  // Drawn over the frames of a window (the game's developer panel); set before Run.
  GuiOverlay Overlay;

  const Settings& GetSettings() const { return settings_; }
  Engine* GetEngine() const;
  SceneLoader* GetSceneLoader() const;
  InputSystem* GetInput() const;

  // Asks the loop to end after the current frame (thread-safe; used by the signal handler).
  static void RequestStop();

private:
  struct Parts;
  int Fail(const std::string& reason);
  // The back end the settings choose: a window, or none (headless); false when a chosen window failed.
  bool OpenDisplay(std::string& reason);

  Settings settings_;
  std::unique_ptr<Parts> parts_;
  bool logOpened_ = false;
};

}  // namespace engine
