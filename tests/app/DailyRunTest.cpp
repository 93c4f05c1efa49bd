// The daily features played through the screen over two runs of the real game headless: a first run
// that builds, earns and takes sign-in, missions, online reward, wheel and gift box; then a second
// run started with the calendar two hours on, which shows the offline panel and pays it once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/OfflineMgr.h"
#include "foundation/BootComponentTypes.h"
#include "foundation/CodeHotfixManager.h"
#include "foundation/ResDownloader.h"
#include "platform/IoTestSupport.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "tests/foundation/BootWorld.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  GameRun(std::string file, double length, std::int64_t offset = 0)
      : script(std::move(file)), seconds(length), calendarOffset(offset) {}
  std::string script;
  double seconds;
  std::int64_t calendarOffset;

  int code = -1;
  std::vector<std::string> log;
  nlohmann::json global;

  void In(const iotest::TempDir& data) {
    const fs::path source(MORVENFOLD_SOURCE_DIR);
    engine::Settings s;
    s.headless = true;
    s.seconds = seconds;
    s.frameTime = 1.0 / 60.0;
    s.seed = 20261227;
    s.dataDir = data.Str();
    s.assets = (source / "Assets").string();
    s.inputScript = (source / "tests/app" / script).string();
    s.calendarOffset = calendarOffset;
    BootWorld::ResetRun();
    ResDownloader::SetServerUrl("");
    CodeHotfixManager::SetAssetRoot(source / "Assets");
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
      for (const auto& l : capture.Lines()) log.push_back(l.text);
    }
    BootWorld::ResetRun();
    std::ifstream in(data.Path() / "os__GlobalDataManager.save");
    global = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  }
  std::vector<std::string> With(const std::string& fragment) const {
    std::vector<std::string> found;
    for (const auto& l : log)
      if (l.find(fragment) != std::string::npos) found.push_back(l);
    return found;
  }
  std::string Errors() const {
    std::string all;
    for (const auto& l : With("[error]")) all += l + "\n";
    return all;
  }
};

// The whole number that follows `before` in the line; -1 when there is none.
long long NumberAfter(const std::string& line, const std::string& before) {
  const auto at = line.find(before);
  if (at == std::string::npos) return -1;
  std::size_t end = at + before.size();
  const std::size_t start = end;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return end == start ? -1 : std::stoll(line.substr(start, end - start));
}

std::string StoredMoment(const iotest::TempDir& data) {
  engine::Preferences prefs(data.Path());
  return prefs.GetString(OfflineMgr::kPreference, "");
}

}  // namespace

TEST(DailyRun, AFirstRunTakesTheDailyRewardsAndTheNextStartPaysTheTimeAwayOnce) {
  iotest::TempDir data;
  GameRun first{"daily-first-run.txt", 60};
  first.In(data);
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(first.Errors(), "");
  // Sign-in, first cycle, slot 1: through the popup the guide's end opens.
  EXPECT_EQ(first.With("DailySign: slot 1 signed").size(), 1u);
  EXPECT_EQ(first.global["SignRecords"]["datas"].size(), 1u);
  EXPECT_FALSE(first.global["IsFirstOpenGame"].get<bool>());
  // The mission popup opened and closed; the online reward after six adverts; the wheel's prize.
  EXPECT_EQ(first.With("MissionController: daily missions opened").size(), 1u);
  EXPECT_EQ(first.With("MissionController: popup closed").size(), 1u);
  EXPECT_EQ(first.With("OnlineController: +10 minutes online").size(), 6u);
  EXPECT_EQ(first.With("OnlineController: online reward taken").size(), 1u);
  EXPECT_TRUE(first.global["TodayOnline"]["rewardGot"].get<bool>());
  EXPECT_EQ(first.With("TurnTable: prize taken").size(), 1u);
  // The gift box: its advert, then orders toward the player level.
  EXPECT_EQ(first.With("Gift box: +").size(), 1u);
  // The first start shows no offline panel but keeps the moment of its exit.
  EXPECT_TRUE(first.With("OfflineMgr: 您已离线").empty());
  ASSERT_TRUE(OfflineMgr::Decode(StoredMoment(data))) << StoredMoment(data);

  GameRun second{"daily-second-run.txt", 15, 2 * 3600};
  second.In(data);
  ASSERT_EQ(second.code, 0);
  EXPECT_EQ(second.Errors(), "");
  const auto shown = second.With("OfflineMgr: 您已离线");
  ASSERT_EQ(shown.size(), 1u);
  // Two hours and the few real seconds between the runs.
  const long long extra = NumberAfter(shown[0], "您已离线2时0分");
  ASSERT_GE(extra, 0) << shown[0];
  const long long seconds = 7200 + extra;
  const auto paid = second.With("OfflineMgr: offline earnings collected");
  ASSERT_EQ(paid.size(), 1u);
  // Research level 0 of shipin earns 5 gold a second.
  EXPECT_EQ(NumberAfter(paid[0], "once, +"), 5 * seconds) << paid[0];
  const long long before = NumberAfter(paid[0], "gold "), after = NumberAfter(paid[0], " -> ");
  EXPECT_EQ(after - before, 5 * seconds) << paid[0];
  // Saved with the gold (later tips may add to it, nothing takes from it in this run).
  EXPECT_GE(std::stoll(second.global["PlayerData"]["gold"].get<std::string>()), after);
}
