// A five-branch town's first twenty minutes of incidents, played only through the screen: the
// thief, the rival car and a fire cleared by taps and swipes, the next thief left to fail and its
// penalty popup closed. The town's starting state (five branches built) is a save the game wrote
// itself, moved on in its records; building through the screen is the play-through's part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

// The first run of a fresh data folder writes the saves; the town then has its first five branches
// built, the first-run guide is done and the player holds plenty of gold.
void FiveBranchTown(const iotest::TempDir& data) {
  const fs::path idle = data.Path() / "idle.txt";
  std::ofstream(idle) << "# nothing: the game writes its saves\n";
  Played first = Play(idle, 3, data);
  ASSERT_EQ(first.code, 0);
  ASSERT_TRUE(first.global.is_object());
  ASSERT_TRUE(first.town.is_object());
  nlohmann::json global = first.global, town = first.town;
  global["IsNewGuide_1"] = true;
  global["IsNewGuide_2"] = true;
  global["PlayerData"]["gold"] = "10000000";
  for (int i = 1; i <= 5; ++i) town["rests"]["区域" + std::to_string(i)]["level"] = 1;
  WriteJson(data.Path() / "os__GlobalDataManager.save", global);
  WriteJson(data.Path() / "os__shipin.save", town);
}

struct GoldMove {
  long long before = 0, after = 0;
};

// The "Incident reward|penalty <what>: ±A, gold B -> G" lines of one kind.
std::vector<GoldMove> Lines(const std::vector<std::string>& lines, const std::string& kind, const std::string& what) {
  std::vector<GoldMove> out;
  const std::string head = "Incident " + kind + " " + what + ": ";
  for (const auto& l : lines) {
    const auto at = l.find(head);
    const auto gold = l.find(", gold ", at == std::string::npos ? 0 : at);
    const auto arrow = l.find(" -> ", gold == std::string::npos ? 0 : gold);
    if (at == std::string::npos || gold == std::string::npos || arrow == std::string::npos) continue;
    out.push_back({std::stoll(l.substr(gold + 7, arrow - gold - 7)), std::stoll(l.substr(arrow + 4))});
  }
  return out;
}

TEST(IncidentsRun, TapsAndSwipesClearIncidentsAndAFailureIsChargedOnce) {
  iotest::TempDir data;
  FiveBranchTown(data);
  if (HasFatalFailure()) return;
  const fs::path script = fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/incidents-run.txt";
  Played p = Play(script, 19.5 * 60, data, 1.0 / 30.0);
  ASSERT_EQ(p.code, 0);
  if (const char* dump = std::getenv("MORVENFOLD_DUMP_LOG")) {
    std::ofstream out(dump);
    for (const auto& l : p.lines) out << l << "\n";
  }
  EXPECT_EQ(Count(p.lines, "[error]"), 0) << Joined(p.lines, "[error]");
  EXPECT_EQ(Count(p.lines, "Incidents: 5 built branches"), 1);

  // Each cleared incident paid its reward once, by hand, and the gold moved by exactly that.
  struct Cleared {
    const char* what;
    int times;
    long long reward;
  };
  for (const Cleared& c : {Cleared{"小偷", 1, 1200}, Cleared{"对手车", 1, 1200}, Cleared{"火灾", 1, 1800}}) {
    const auto paid = Lines(p.lines, "reward", c.what);
    ASSERT_EQ(static_cast<int>(paid.size()), c.times) << c.what << "\n" << Joined(p.lines, "Incident ");
    for (const auto& m : paid) EXPECT_EQ(m.after - m.before, c.reward) << c.what;
  }
  // What was left alone was charged once each, and each penalty popup closed through the screen.
  struct Failed {
    const char* what;
    int times;
    long long punish;
  };
  for (const Failed& f : {Failed{"小偷", 1, 600}, Failed{"对手车", 1, 600}, Failed{"火灾", 2, 900}}) {
    const auto charged = Lines(p.lines, "penalty", f.what);
    ASSERT_EQ(static_cast<int>(charged.size()), f.times) << f.what << "\n" << Joined(p.lines, "Incident ");
    for (const auto& m : charged) EXPECT_EQ(m.before - m.after, f.punish) << f.what;
  }
  EXPECT_EQ(Count(p.lines, "Incident popup closed"), 4);
  EXPECT_EQ(Count(p.lines, "Incident list: camera to"), 3);
}

}  // namespace
