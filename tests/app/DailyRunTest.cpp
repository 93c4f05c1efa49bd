// The daily features played through the screen over runs of the real game headless: a first run
// that builds, earns and takes sign-in, missions, online reward, wheel and gift box; a second run
// started with the calendar two hours on, which shows the offline panel and pays it once; a third a
// day later, which signs the new day's slot.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "features/OfflineMgr.h"
#include "platform/device/Preferences.h"
#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

// A run of one of this folder's scripts.
Played RunScript(const char* script, double seconds, const iotest::TempDir& data, std::int64_t calendarOffset = 0) {
  return Play(fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app" / script, seconds, data, 1.0 / 60.0, calendarOffset);
}

std::vector<std::string> With(const Played& run, const std::string& fragment) {
  std::vector<std::string> found;
  for (const auto& l : run.lines)
    if (l.find(fragment) != std::string::npos) found.push_back(l);
  return found;
}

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
  const Played first = RunScript("daily-first-run.txt", 60, data);
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(Count(first.lines, "[error]"), 0) << Joined(first.lines, "[error]");
  // Sign-in, first cycle, slot 1: through the popup the guide's end opens.
  EXPECT_EQ(Count(first.lines, "DailySign: slot 1 signed"), 1);
  EXPECT_EQ(first.global["SignRecords"]["datas"].size(), 1u);
  EXPECT_FALSE(first.global["IsFirstOpenGame"].get<bool>());
  // The mission popup opened and closed; the online reward after six adverts; the wheel's prize.
  EXPECT_EQ(Count(first.lines, "MissionController: daily missions opened"), 1);
  EXPECT_EQ(Count(first.lines, "MissionController: popup closed"), 1);
  // The first row's take button acted: paid when its mission was done, said why not otherwise.
  EXPECT_EQ(Count(first.lines, "DailyMission: reward of mission") + Count(first.lines, "is not complete; nothing paid"), 1);
  EXPECT_EQ(Count(first.lines, "MissionController: not all missions are done; no bonus") +
                Count(first.lines, "MissionController: all-missions bonus taken"),
            1);
  EXPECT_EQ(Count(first.lines, "OnlineController: +10 minutes online"), 6);
  EXPECT_EQ(Count(first.lines, "OnlineController: online reward taken"), 1);
  EXPECT_TRUE(first.global["TodayOnline"]["rewardGot"].get<bool>());
  EXPECT_EQ(Count(first.lines, "TurnTable: prize taken"), 1);
  // The gift box: its advert, then orders toward the player level.
  EXPECT_EQ(Count(first.lines, "Gift box: +"), 1);
  // The first start shows no offline panel but keeps the moment of its exit.
  EXPECT_EQ(Count(first.lines, "OfflineMgr: 您已离线"), 0);
  ASSERT_TRUE(OfflineMgr::Decode(StoredMoment(data))) << StoredMoment(data);

  const Played second = RunScript("daily-second-run.txt", 15, data, 2 * 3600);
  ASSERT_EQ(second.code, 0);
  EXPECT_EQ(Count(second.lines, "[error]"), 0) << Joined(second.lines, "[error]");
  const auto shown = With(second, "OfflineMgr: 您已离线");
  ASSERT_EQ(shown.size(), 1u);
  // Two hours on the calendar, less what the first run's fixed frames put ahead of the wall clock (its
  // 60 s are game time), plus the few real seconds between the runs.
  const long long hours = NumberAfter(shown[0], "您已离线");
  const auto minutesAt = shown[0].find("时");
  ASSERT_NE(minutesAt, std::string::npos) << shown[0];
  const std::string rest = shown[0].substr(minutesAt);
  const long long minutes = NumberAfter(rest, "时"), secs = NumberAfter(rest, "分");
  ASSERT_TRUE(hours >= 0 && minutes >= 0 && secs >= 0) << shown[0];
  const long long seconds = hours * 3600 + minutes * 60 + secs;
  EXPECT_GE(seconds, 7200 - 60) << shown[0];
  EXPECT_LE(seconds, 7200 + 60) << shown[0];
  const auto paid = With(second, "OfflineMgr: offline earnings collected");
  ASSERT_EQ(paid.size(), 1u);
  // Research level 0 of shipin earns 5 gold a second.
  EXPECT_EQ(NumberAfter(paid[0], "once, +"), 5 * seconds) << paid[0];
  const long long before = NumberAfter(paid[0], "gold "), after = NumberAfter(paid[0], " -> ");
  EXPECT_EQ(after - before, 5 * seconds) << paid[0];
  // Saved with the gold (later tips may add to it, nothing takes from it in this run).
  EXPECT_GE(std::stoll(second.global["PlayerData"]["gold"].get<std::string>()), after);

  // A day later: the panel again, then the sign-in popup of the new day, whose slot is a hero.
  const Played third = RunScript("daily-next-day-run.txt", 15, data, 26 * 3600);
  ASSERT_EQ(third.code, 0);
  EXPECT_EQ(Count(third.lines, "[error]"), 0) << Joined(third.lines, "[error]");
  EXPECT_EQ(Count(third.lines, "OfflineMgr: offline earnings collected once"), 1);
  EXPECT_EQ(Count(third.lines, "DailySign: slot 2 signed"), 1);
  EXPECT_EQ(Count(third.lines, "DailySign: hero rider 雷霆 hired"), 1);
  EXPECT_EQ(Count(third.lines, "DailySign: hero reveal closed"), 1);
  EXPECT_EQ(third.global["SignRecords"]["datas"].size(), 2u);
  bool hired = false;
  for (const auto& rider : third.town["deliverymans"]) hired = hired || rider.dump().find("雷霆") != std::string::npos;
  EXPECT_TRUE(hired) << third.town["deliverymans"].dump();
  // The new day's online time and missions start again.
  EXPECT_FALSE(third.global["TodayOnline"]["rewardGot"].get<bool>());
  EXPECT_EQ(Count(third.lines, "DailyMission: a new day"), 1);
  EXPECT_FALSE(third.global["DailyMissionData"]["got"].get<bool>());
}

// A fixed-frame run keeps its calendar on the game clock: the moment kept at exit is the run's length
// after its start, however few wall seconds the run took.
TEST(DailyRun, AFixedFrameRunKeepsItsCalendarOnTheGameClock) {
  iotest::TempDir data;
  const fs::path idle = data.Path() / "idle.txt";
  std::ofstream(idle) << "# nothing: the game runs and quits\n";
  const std::int64_t before = OfflineMgr::UtcTicksNow();
  const Played run = Play(idle, 300, data);
  ASSERT_EQ(run.code, 0);
  const auto stored = OfflineMgr::Decode(StoredMoment(data));
  ASSERT_TRUE(stored) << StoredMoment(data);
  const double seconds = static_cast<double>(*stored - before) / TimeSpan::kTicksPerSecond;
  EXPECT_GE(seconds, 299.0);
  EXPECT_LT(seconds, 300.0 + 60.0);  // the wall time the start took
}
