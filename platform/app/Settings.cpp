/*
 * Turns the command line and an optional settings file into one Settings value, or into a message
 * and an exit code that stop the run. ParseSettings first scans argv for the data folder, because
 * the default settings file lies in it, and then lets CLI11 fill the fields. The string checks and
 * the file system checks follow, and a failure is returned through Fail. The Check functions share
 * one contract: an empty return means the text is accepted. Nothing is printed here; that is left
 * to the caller.
 */
#include "platform/app/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsHex(const std::string& s) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Each check returns an empty string when the value is good, else the reason.
std::string CheckScreen(const std::string& text, int& width, int& height) {
  // Splits at the first x, so '10x20x30' leaves '20x30' as the height and fails the digit test.
  auto x = text.find('x');
  // At most five digits keep std::stoi from throwing on overflow: 99999 is the largest value it is
  // given. Signs and spaces are refused too, and '0x5' gets through to the positive check below.
  auto digits = [](const std::string& s) {
    return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  if (x == std::string::npos || !digits(text.substr(0, x)) || !digits(text.substr(x + 1)))
    return "--screen: '" + text + "' is not WIDTHxHEIGHT";
  width = std::stoi(text.substr(0, x));
  height = std::stoi(text.substr(x + 1));
  if (width <= 0 || height <= 0) return "--screen: width and height must be positive";
  return {};
}

std::string CheckBundleUrl(const std::string& url) {
  if (url.empty()) return {};
  bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  const std::string tail = "/Bundles/";
  bool ends = url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0;
  if (!scheme || !ends) return "--bundle-url: '" + url + "' is not an http(s) URL ending in /Bundles/";
  for (char c : url)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return "--bundle-url: the URL contains white space or control characters";
  return {};
}

std::string CheckPublicKey(const std::string& key) {
  if (key.empty()) return {};
  // Only the form is checked: 64 digits spell 32 bytes, in either letter case.
  if (key.size() != 64 || !IsHex(key)) return "--bundle-key: the public key must be 64 hex digits";
  return {};
}

std::string CheckRemoteLog(const std::string& address) {
  if (address.empty()) return {};
  std::string host = address;
  // The last colon splits off the port. '::1' gives host ':' and port '1' and then fails the host
  // check, so IPv6 literals are not accepted.
  auto colon = address.rfind(':');
  if (colon != std::string::npos) {
    host = address.substr(0, colon);
    std::string port = address.substr(colon + 1);
    // The length test comes before std::stoi, which could otherwise throw. 'host:' fails here
    // because a colon must be followed by a port.
    bool digits = !port.empty() && port.size() <= 5 &&
                  std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
      return "--remote-log: '" + address + "' has no valid port";
  }
  if (host.empty()) return "--remote-log: '" + address + "' has no host";
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
      return "--remote-log: '" + address + "' is not HOST[:PORT]";
  return {};
}

// A number check with a short message (the library's own prints the whole double range).
CLI::Validator NumberAtLeast(double min, bool inclusive) {
  // CLI11 takes an empty string from the validator as success. The labels shown in the help spell
  // out 0, which is the min both callers pass.
  return CLI::Validator(
      [min, inclusive](std::string& text) -> std::string {
        double v = 0;
        // The isfinite test is needed because text such as 'nan' can convert to a double, and NaN
        // would pass both comparisons below.
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v)) return "'" + text + "' is not a number";
        if (inclusive ? v < min : v <= min)
          return "'" + text + "' must be " + (inclusive ? "at least " : "above ") + fmt::format("{}", min);
        return {};
      },
      inclusive ? "NUMBER>=0" : "NUMBER>0");
}

// The data folder the command line names, so that the settings file is looked for in the folder in
// use; the last --data-dir wins, as in the full parse. Empty when none is given.
std::string DataDirOnCommandLine(int argc, const char* const* argv) {
  const std::string flag = "--data-dir", prefix = flag + "=";
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (arg == "--") break;
    // Takes the next word as the value and skips it. A trailing --data-dir without a value matches
    // neither form and is left for the full parse to report.
    if (arg == flag && i + 1 < argc) dir = argv[++i];
    else if (arg.rfind(prefix, 0) == 0) dir = arg.substr(prefix.size());
  }
  return dir;
}

std::string Quoted(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& p : paths) text += (text.empty() ? "'" : ", '") + p + "'";
  return text;
}

SettingsResult Fail(std::string reason) {
  SettingsResult r;
  r.run = false;
  r.exitCode = 2;
  r.message = "morvenfold: " + reason;
  return r;
}

}  // namespace

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, so that the folder does not depend
  // on where the program is started.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "morvenfold").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "morvenfold").string();
  return (fs::current_path() / "morvenfold-data").string();
}

SettingsResult ParseSettings(int argc, const char* const* argv, const SettingsDefaults& defaults) {
  Settings s;
  std::string defaultDataDir = defaults.dataDir.empty() ? DefaultDataDir() : defaults.dataDir;
  s.dataDir = defaultDataDir;
  // Only the command line can move the default settings file; a data-dir key inside that file
  // changes s.dataDir but not where the file was looked for.
  std::string dataDirInUse = DataDirOnCommandLine(argc, argv);
  if (dataDirInUse.empty()) dataDirInUse = defaultDataDir;
  const std::string defaultSettingsFile = (fs::path(dataDirInUse) / "settings.ini").string();
  // Defaults must be in s before the options are added, since capture_default_str records the
  // value held at that moment for the help text.
  s.assets = defaults.assets;
  std::string screen = "1080x1920";
  double seconds = 0, frameTime = 0;
  std::uint32_t seed = 0;

  CLI::App app{"Morvenfold: an idle food-delivery management game.", "morvenfold"};
  auto* settingsOpt = app.set_config("--settings", defaultSettingsFile,
                                     "Settings file (key = value lines with the long option names); read when it "
                                     "exists (default: settings.ini in the data folder)");
  app.allow_config_extras(CLI::config_extras_mode::error);  // a mistyped key must not pass unnoticed
  auto* headlessOpt = app.add_flag("--headless", s.headless, "Run without a window");
  app.add_flag("--window", s.window,
               "Run in a window (without --window or --headless: a window when a display is available)")
      ->excludes(headlessOpt);
  app.add_option("--screenshot", s.screenshot, "Write the last frame drawn to this PNG file at the end (window only)");
  auto* secondsOpt = app.add_option("--seconds", seconds, "Seconds to run on the unscaled game clock, then quit as at exit")
                         ->check(NumberAtLeast(0, true));
  auto* frameOpt = app.add_option("--frame-time", frameTime, "Fixed frame time in seconds (virtual clocks)")
                       ->check(NumberAtLeast(0, false));
  auto* seedOpt = app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--data-dir", s.dataDir, "Application data folder")->capture_default_str();
  app.add_option("--assets", s.assets,
                 "Asset root (the folder named by asset paths 'Assets/...'; default: the Assets folder beside the "
                 "executable, in its install tree or in the source tree it was built in)")
      ->capture_default_str();
  app.add_option("--input", s.inputScript, "Scripted input file");
  app.add_option("--log", s.logFile, "Log file (default: morvenfold.log in the data folder)");
  app.add_option("--scene", s.scene, std::string("Scene to open first (default: ") + kBootScene + " when present)");
  app.add_option("--screen", screen, "Screen size WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--bundle-url", s.bundleUrl, "Bundle server base URL ending in /Bundles/ (empty: offline)");
  app.add_option("--bundle-key", s.bundlePublicKey, "Bundle manifest public key, 64 hex digits (Ed25519)");
  app.add_option("--remote-log", s.remoteLog, "Developer remote-log address HOST[:PORT] (empty: off)");
  app.add_option("--calendar-offset", s.calendarOffset,
                 "Seconds added to the calendar clock, negative to go back (a test setting: days and time away)");

  // The handlers go from special to general: CallForHelp and ConfigError both derive from
  // ParseError, whose handler would otherwise catch them first.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help keeps the default run = false and exitCode 0, so it ends the program as a success.
    SettingsResult r;
    r.message = app.help();
    return r;
  } catch (const CLI::ConfigError& e) {
    // The library names only the key; say which file it is in and what keys look like.
    const std::string file = settingsOpt->count() ? settingsOpt->as<std::string>() : defaultSettingsFile;
    const std::string unknown = "INI was not able to parse ";
    std::string what = e.what();
    // What follows the library's prefix is the key itself. A message with another wording takes
    // the general path below.
    if (what.rfind(unknown, 0) == 0)
      return Fail("settings file '" + file + "': unknown key '" + what.substr(unknown.size()) +
                  "' (keys are the long option names without '--', e.g. seconds = 2)");
    std::replace(what.begin(), what.end(), '\n', ' ');
    return Fail("settings file '" + file + "': " + what);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    return Fail(what);
  }

  // An option counts as given whether it came from the command line or the file. Otherwise the
  // optional stays empty, which differs from 0: zero seconds is a valid run length.
  if (*secondsOpt) s.seconds = seconds;
  if (*frameOpt) s.frameTime = frameTime;
  if (*seedOpt) s.seed = seed;
  if (auto* cfg = app.get_config_ptr(); cfg && *cfg) s.settingsFile = cfg->as<std::string>();

  // All four checks run before the loop body starts, and CheckScreen writes the parsed size into s
  // as it does. The first reason in list order is reported.
  for (std::string reason : {CheckScreen(screen, s.screenWidth, s.screenHeight), CheckBundleUrl(s.bundleUrl),
                             CheckPublicKey(s.bundlePublicKey), CheckRemoteLog(s.remoteLog)}) {
    if (!reason.empty()) return Fail(reason);
  }
  // Checked after the parse, so that values from the settings file count too.
  if (s.headless && !s.screenshot.empty()) return Fail("--screenshot: a headless run draws no frame");
  std::error_code ec;
  if (s.assets.empty()) {
    std::string where = defaults.assetsSearched.empty() ? std::string("nowhere (the executable's folder is unknown)")
                                                        : Quoted(defaults.assetsSearched);
    return Fail("asset root not found: looked in " + where + "; name it with --assets");
  }
  if (!fs::is_directory(s.assets, ec)) return Fail("asset root not found: '" + s.assets + "'");
  if (s.dataDir.empty()) return Fail("--data-dir: the data folder is empty");
  // The outcome is judged by the test that follows, so a folder that already exists is fine.
  // Options rejected above create no folder, but a missing input script is noticed only once it is
  // there.
  fs::create_directories(s.dataDir, ec);
  if (!fs::is_directory(s.dataDir, ec)) return Fail("data folder cannot be created: '" + s.dataDir + "'");
  if (!s.inputScript.empty() && !fs::is_regular_file(s.inputScript, ec))
    return Fail("input script not found: '" + s.inputScript + "'");

  SettingsResult r;
  r.run = true;
  r.settings = std::move(s);
  return r;
}

}  // namespace engine
