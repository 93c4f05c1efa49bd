/*
 * Checks how command-line arguments, a settings file and defaults are merged into one settings
 * record, and how bad input is turned down. Except in the two asset root search tests, arguments
 * pass through a small helper that builds argv and calls the parser with a temporary data folder.
 * Callers look at run first: when it is true the settings can be used, when it is false the
 * message and exit code explain the stop. The asset root tests then check which folders are
 * searched and which one is chosen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IoTestSupport.h"
#include "platform/app/AssetRootSearch.h"
#include "platform/app/Settings.h"

namespace {


// Calls the parser as main would, with the data folder and asset root given as defaults and an
// empty list of folders to search. args is taken by value because argv only borrows its strings,
// so they must live until the parser returns.
engine::SettingsResult Parse(std::vector<std::string> args, const iotest::TempDir& data, const std::string& assets) {
  // The first entry stands for the program name, so the arguments under test start at index 1, as
  // in a real argv.
  std::vector<const char*> argv{"morvenfold"};
  // The c_str pointers stay good because args is not changed after this loop.
  for (auto& a : args) argv.push_back(a.c_str());
  return engine::ParseSettings(static_cast<int>(argv.size()), argv.data(), {data.Str(), assets, {}});
}

}  // namespace

TEST(Settings, DefaultsAndCommandLine) {
  iotest::TempDir data, assets;
  auto r = Parse({}, data, assets.Str());
  // The default asset root is a folder that exists; a missing one is refused, as
  // MissingAssetRootIsABadSetting checks.
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_EQ(r.settings.screenWidth, 1080);
  EXPECT_EQ(r.settings.screenHeight, 1920);
  // These three are optional values, so "not given" can be told apart from any number a user might
  // pass.
  EXPECT_FALSE(r.settings.seconds);
  EXPECT_FALSE(r.settings.frameTime);
  EXPECT_FALSE(r.settings.seed);
  EXPECT_EQ(r.settings.dataDir, data.Str());
  EXPECT_EQ(r.settings.assets, assets.Str());
  EXPECT_TRUE(r.settings.bundleUrl.empty());

  // The input script has to exist before parsing, since a path to a missing script is itself a bad
  // setting.
  iotest::WriteFile(data.Path() / "in.txt", "1 key A\n");
  r = Parse({"--headless", "--seconds", "2.5", "--frame-time", "0.02", "--seed", "77", "--screen", "720x1280",
             "--input", (data.Path() / "in.txt").string(), "--bundle-url", "http://127.0.0.1:8080/Bundles/",
             "--bundle-key", std::string(64, 'a'), "--remote-log", "dev-box.local:5566", "--scene", "Assets/X"},
            data, assets.Str());
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_TRUE(r.settings.headless);
  EXPECT_EQ(*r.settings.seconds, 2.5);
  // 0.02 has no exact binary form, so this equality also requires the parsed text to give the same
  // nearest double as the literal.
  EXPECT_EQ(*r.settings.frameTime, 0.02);
  EXPECT_EQ(*r.settings.seed, 77u);
  EXPECT_EQ(r.settings.screenWidth, 720);
  EXPECT_EQ(r.settings.screenHeight, 1280);
  EXPECT_EQ(r.settings.scene, "Assets/X");
}

TEST(Settings, SettingsFileSitsBetweenCommandLineAndDefaults) {
  iotest::TempDir data, assets;
  // No flag names this file: it is picked up because it is called settings.ini and lies in the
  // data folder. It sets seconds to 9, which the command line overrides with 3, while seed and
  // screen come from here alone.
  iotest::WriteFile(data.Path() / "settings.ini", "seed = 5\nseconds = 9\nscreen = \"100x200\"\n");
  auto r = Parse({"--seconds", "3"}, data, assets.Str());
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_EQ(*r.settings.seed, 5u);
  EXPECT_EQ(*r.settings.seconds, 3.0);  // the command line wins
  // The width from the file replaces the default of 1080.
  EXPECT_EQ(r.settings.screenWidth, 100);

  iotest::WriteFile(data.Path() / "other.ini", "seed = 6\n");
  // settings.ini with seed 5 is still in the data folder, so a seed of 6 proves that the named
  // file is read in its place.
  r = Parse({"--settings", (data.Path() / "other.ini").string()}, data, assets.Str());
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_EQ(*r.settings.seed, 6u);

  // Bad values and unknown keys in the file are bad settings too.
  for (const char* text : {"sede = 6\n", "seconds = -4\n", "screen = \"big\"\n"}) {
    // One file is rewritten for each text: a misspelt key, a negative duration and a screen that
    // is not width x height. The text is printed on failure because the path is the same in every
    // round.
    iotest::WriteFile(data.Path() / "bad.ini", text);
    r = Parse({"--settings", (data.Path() / "bad.ini").string()}, data, assets.Str());
    EXPECT_FALSE(r.run) << text;
    EXPECT_NE(r.exitCode, 0) << text;
    // The reason must fit on one line, whichever of the texts caused it.
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  }
}

// The data folder has to be settled before settings.ini is looked for. Both folders hold one, with
// different seeds: 1 would mean the default folder was read too early, 5 means --data-dir was
// applied first.
TEST(Settings, SettingsFileIsReadFromTheDataFolderInUse) {
  iotest::TempDir defaultData, data, assets;
  iotest::WriteFile(defaultData.Path() / "settings.ini", "seed = 1\n");
  iotest::WriteFile(data.Path() / "settings.ini", "seed = 5\n");
  // Covers both spellings of a flag, the value as its own argument and the value joined with an
  // equals sign.
  for (std::vector<std::string> args : {std::vector<std::string>{"--data-dir", data.Str()},
                                        std::vector<std::string>{"--data-dir=" + data.Str()}}) {
    auto r = Parse(args, defaultData, assets.Str());
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_EQ(r.settings.dataDir, data.Str());
    // An empty optional must not be dereferenced, so the test stops here if no file was read at
    // all.
    ASSERT_TRUE(r.settings.seed) << args[0];
    EXPECT_EQ(*r.settings.seed, 5u) << args[0];
    // The path that was used is reported even though no --settings flag was passed.
    EXPECT_EQ(r.settings.settingsFile, (data.Path() / "settings.ini").string());
  }
}

TEST(Settings, UnknownSettingsKeyNamesTheKeyAndTheFile) {
  iotest::TempDir data, assets;
  const std::string file = (data.Path() / "settings.ini").string();
  // The first line is valid, so the refusal can only come from the second. The message has to name
  // the file as well as the key, because the file was found without the user naming it.
  iotest::WriteFile(file, "seed = 1\nsecs = 2\n");
  auto r = Parse({}, data, assets.Str());
  EXPECT_FALSE(r.run);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("unknown key 'secs'"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(file), std::string::npos) << r.message;
}

TEST(Settings, MissingDefaultAssetRootSaysWhereItLooked) {
  iotest::TempDir data;
  std::vector<const char*> argv{"morvenfold"};
  // An empty asset path makes the parser fall back on the list of folders, which the Parse helper
  // leaves empty; hence the direct call. The test relies on neither folder existing on the
  // machine.
  engine::SettingsDefaults defaults{data.Str(), "", {"/opt/a/Assets", "/opt/Assets"}};
  auto r = engine::ParseSettings(static_cast<int>(argv.size()), argv.data(), defaults);
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  // The message quotes each folder that was tried and names the flag that sets the root by hand.
  for (const char* part : {"asset root not found", "'/opt/a/Assets'", "'/opt/Assets'", "--assets"})
    EXPECT_NE(r.message.find(part), std::string::npos) << part << " in " << r.message;
}

TEST(AssetRoot, FoundBesideTheExecutableItsInstallOrItsSourceTree) {
  // Paths are relative to a temporary root. The source tree case finds Assets three folders above
  // the one holding the executable, while a/Assets in the last case is four above and is not
  // found. With two candidates, src/build/Assets is two above and beats src/Assets at three.
  struct Case {
    const char* name;
    std::string executable;
    std::vector<std::string> folders;  // made below a fresh folder
    std::string expected;              // empty: none found
  } cases[] = {
      {"beside the executable", "game/morvenfold", {"game/Assets"}, "game/Assets"},
      {"install tree", "usr/bin/morvenfold", {"usr/share/morvenfold/Assets"}, "usr/share/morvenfold/Assets"},
      {"source tree build", "src/build/release/app/morvenfold", {"src/Assets"}, "src/Assets"},
      {"nearest wins", "src/build/release/app/morvenfold", {"src/Assets", "src/build/Assets"}, "src/build/Assets"},
      {"nothing within reach", "a/b/c/d/e/morvenfold", {"a/Assets"}, ""},
  };
  for (const Case& c : cases) {
    // A new root for each case keeps folders made by an earlier case from being found.
    iotest::TempDir root;
    iotest::WriteFile(root.Path() / c.executable, "");
    for (const std::string& f : c.folders) std::filesystem::create_directories(root.Path() / f);
    auto found = engine::FindAssetRoot((root.Path() / c.executable).string());
    // An empty expectation is compared as an empty string, because joining it to the root would
    // give the root's own path instead.
    EXPECT_EQ(found.found, c.expected.empty() ? std::string() : (root.Path() / c.expected).string()) << c.name;
    ASSERT_FALSE(found.searched.empty()) << c.name;
    // The folder beside the executable is tried first, whether or not it exists, and the search
    // reports what it tried even when it finds nothing.
    EXPECT_EQ(found.searched.front(), ((root.Path() / c.executable).parent_path() / "Assets").string()) << c.name;
  }
  EXPECT_TRUE(engine::FindAssetRoot("").found.empty());
}

TEST(Settings, HelpListsTheSettings) {
  iotest::TempDir data, assets;
  auto r = Parse({"--help"}, data, assets.Str());
  // Help stops the program like a bad setting does, but with exit code 0, and the message carries
  // the listing. Callers therefore need the exit code to tell the two apart.
  EXPECT_FALSE(r.run);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* name : {"--headless", "--seconds", "--frame-time", "--seed", "--data-dir", "--assets", "--input",
                           "--log", "--scene", "--screen", "--bundle-url", "--bundle-key", "--remote-log",
                           "--settings"})
    EXPECT_NE(r.message.find(name), std::string::npos) << name;
}

TEST(Settings, BadValuesExitWithOneLineReason) {
  iotest::TempDir data, assets;
  // Pairs arguments with text the reason must contain, mostly the flag at fault. Some rows look
  // alike but fail differently: "1080" has no height, "0x10" is a width of zero rather than a hex
  // number, and port 99999 is above the limit of 65535. A key of 64 letters 'z' has the length of
  // the accepted key, so its characters are checked too.
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "abc"}, "--seconds"},
      {{"--frame-time", "0"}, "--frame-time"},
      {{"--frame-time", "-0.5"}, "--frame-time"},
      {{"--seed", "x"}, "--seed"},
      {{"--seed", "-3"}, "--seed"},
      {{"--screen", "1080"}, "--screen"},
      {{"--screen", "0x10"}, "--screen"},
      {{"--screen", "axb"}, "--screen"},
      {{"--bundle-url", "ftp://x/Bundles/"}, "--bundle-url"},
      {{"--bundle-url", "http://x/other/"}, "--bundle-url"},
      {{"--bundle-key", "abc"}, "--bundle-key"},
      {{"--bundle-key", std::string(64, 'z')}, "--bundle-key"},
      {{"--remote-log", "host:0"}, "--remote-log"},
      {{"--remote-log", "host:99999"}, "--remote-log"},
      {{"--remote-log", ":5566"}, "--remote-log"},
      {{"--remote-log", "a b"}, "--remote-log"},
      {{"--assets", "/nonexistent/assets"}, "asset root not found"},
      {{"--input", "/nonexistent/input.txt"}, "input script not found"},
      {{"--settings", "/nonexistent/settings.ini"}, "settings.ini"},
      {{"--no-such-flag"}, "--no-such-flag"},
  };
  for (const auto& c : cases) {
    // Data folder and asset root are valid here, so the row's own arguments are the only cause for
    // refusal.
    auto r = Parse(c.args, data, assets.Str());
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    EXPECT_FALSE(r.run) << joined;
    EXPECT_NE(r.exitCode, 0) << joined;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << joined << " -> " << r.message;
  }
}

TEST(Settings, MissingAssetRootIsABadSetting) {
  iotest::TempDir data;
  // The bad path comes in as the default rather than through --assets, and must be checked just
  // the same.
  auto r = Parse({}, data, "/nonexistent/Assets");
  EXPECT_FALSE(r.run);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.message.find("asset root not found"), std::string::npos);
}

TEST(Settings, WindowAndHeadlessChooseOneAndAScreenshotNeedsTheWindow) {
  iotest::TempDir data, assets;
  auto r = Parse({"--window", "--screenshot", "shot.png", "--seconds", "2"}, data, assets.Str());
  ASSERT_TRUE(r.run) << r.message;
  EXPECT_TRUE(r.settings.window);
  EXPECT_FALSE(r.settings.headless);
  EXPECT_EQ(r.settings.screenshot, "shot.png");
  EXPECT_FALSE(Parse({}, data, assets.Str()).settings.window);  // neither: chosen at start by the display

  // The two flags contradict each other, so neither wins and the parser refuses both.
  r = Parse({"--window", "--headless"}, data, assets.Str());
  EXPECT_FALSE(r.run);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.message.find("excludes"), std::string::npos) << r.message;

  r = Parse({"--headless", "--screenshot", "shot.png"}, data, assets.Str());
  EXPECT_FALSE(r.run);
  EXPECT_NE(r.message.find("--screenshot: a headless run draws no frame"), std::string::npos) << r.message;
}
