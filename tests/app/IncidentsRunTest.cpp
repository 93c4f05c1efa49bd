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

void FiveBranchTown(const iotest::TempDir& data) { ASSERT_TRUE(BuiltTown(data, 5)); }

std::vector<GoldMove> Lines(const std::vector<std::string>& lines, const std::string& kind, const std::string& what) {
  return GoldMoves(lines, kind, what);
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
  EXPECT_EQ(Count(p.lines, "UI object not found"), 0) << Joined(p.lines, "UI object not found");
  // The advert incidents' second presses and second popup paid nothing.
  EXPECT_EQ(Count(p.lines, "广告弹窗正在关闭"), 1);
  EXPECT_EQ(Count(p.lines, "道路已经修好，这次广告不再奖励"), 1);

  // Each cleared incident paid its reward once, by hand, and the gold moved by exactly that.
  struct Cleared {
    const char* what;
    int times;
    long long reward;
  };
  for (const Cleared& c : {Cleared{"小偷", 1, 1200}, Cleared{"对手车", 1, 1200}, Cleared{"火灾", 1, 1800},
                           Cleared{"龙卷风", 1, 1800}, Cleared{"道路破坏", 1, 1200}}) {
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
