#pragma once
// The application's settings: command line first, then a settings file, then defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Settings {
  bool headless = false;  // --headless: never open a window
  bool window = false;    // --window: a window or a failed start; neither flag opens one when a display is there
  std::string screenshot;  // PNG file of the last frame drawn (window only)
  std::optional<double> seconds;    // game seconds to run; none runs until stopped
  std::optional<double> frameTime;  // fixed frame time on virtual clocks; none uses the real clock
  std::optional<std::uint32_t> seed;
  std::string dataDir;
  std::string assets;       // the asset root: the folder that asset paths "Assets/..." name
  std::string inputScript;  // scripted input file
  std::string logFile;      // empty: "morvenfold.log" in the data folder
  std::string scene;        // asset path of the first scene; empty: the boot scene when it exists
  std::string settingsFile;
  std::string bundleUrl;        // base URL ending in "/Bundles/"; empty runs offline
  std::string bundlePublicKey;  // Ed25519 public key, 64 hex digits; empty accepts no signed bundle
  std::string remoteLog;        // developer log host[:port]; empty disables it
  std::int64_t calendarOffset = 0;  // seconds added to the calendar clock (tests of days and time away)
  int screenWidth = 1080;
  int screenHeight = 1920;

  static constexpr int kRemoteLogDefaultPort = 5566;
};

// Where the defaults come from; the executable fills these, tests choose their own.
struct SettingsDefaults {
  std::string dataDir;  // empty: XDG data folder of the game
  std::string assets;   // the asset root; empty when none was found
  std::vector<std::string> assetsSearched;  // where the asset root was looked for, named when none was found
};

struct SettingsResult {
  bool run = false;  // false: exit with exitCode after printing message (help, or a one-line reason)
  int exitCode = 0;
  std::string message;
  Settings settings;
};

// The user's data folder for the game: $XDG_DATA_HOME/morvenfold, else ~/.local/share/morvenfold.
std::string DefaultDataDir();

SettingsResult ParseSettings(int argc, const char* const* argv, const SettingsDefaults& defaults);

// The asset path of the boot scene.
inline constexpr const char* kBootScene = "Assets/Scenes/Morvenfold/SceneManager";

}  // namespace engine
