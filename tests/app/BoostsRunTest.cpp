// Timed boosts and advertising scenery through the screen alone: a player whose save holds plenty of
// gold takes a boost offered on the main screen and raises the advertising level from the headquarters
// page; the log shows the boost's markers, its end a minute later and the new scenery stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

// The largest N of the log lines "…<before>N<after>…"; -1 without one.
int Largest(const std::vector<std::string>& lines, const std::string& before, const std::string& after) {
  int best = -1;
  for (const auto& l : lines) {
    const auto at = l.find(before);
    if (at == std::string::npos) continue;
    const auto from = at + before.size();
    const auto end = l.find(after, from);
    if (end == std::string::npos || end == from) continue;
    try {
      best = std::max(best, std::stoi(l.substr(from, end - from)));
    } catch (const std::exception&) {
    }
  }
  return best;
}

TEST(BoostsRun, APlayerTakesABoostAndRaisesTheAdvertisingThroughTheScreen) {
  iotest::TempDir data;
  WriteJson(data.Path() / "os__GlobalDataManager.save", {{"PlayerData", {{"playerLevel", 1}, {"gold", "100000000000000"}}}});
  const fs::path script = fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/boosts-run.txt";
  Played p = Play(script, 100, data);
  ASSERT_EQ(p.code, 0);
  EXPECT_EQ(Count(p.lines, "[error]"), 0) << Joined(p.lines, "[error]");

  // The first offer opened and taken, its markers put, its minute run out.
  EXPECT_EQ(Count(p.lines, "Boost offer opened: "), 1) << Joined(p.lines, "Boost");
  EXPECT_EQ(Count(p.lines, "Boost accepted: "), 1) << Joined(p.lines, "Boost");
  EXPECT_GE(Largest(p.lines, ": markers on ", " "), 1) << Joined(p.lines, "markers on");
  EXPECT_EQ(Count(p.lines, "already running, no popup"), 1) << Joined(p.lines, "Boost");
  EXPECT_EQ(Count(p.lines, "Boost ended: "), 1) << Joined(p.lines, "Boost");

  // The advertising level raised once: stage 1, a bear at every branch.
  EXPECT_EQ(Count(p.lines, "广告升级到Lv2"), 1) << Joined(p.lines, "广告");
  EXPECT_EQ(Count(p.lines, "Advertising scenery: stage 1 added"), 1) << Joined(p.lines, "Advertising");
  EXPECT_EQ(Largest(p.lines, "Advertising scenery: ", " bears"), 5) << Joined(p.lines, "Advertising");
  EXPECT_EQ(Count(p.lines, "Advertising scenery: stage 2"), 0);
}

}  // namespace
