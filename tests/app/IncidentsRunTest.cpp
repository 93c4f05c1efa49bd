// A five-branch town's first twenty minutes of incidents, played only through the screen: the
// thief, the rival car and a fire cleared by taps and swipes, the next thief left to fail and its
// penalty popup closed. The town's starting state (five branches built) is a save the game wrote
// itself, moved on in its records; building through the screen is the play-through's part.
#include <gtest/gtest.h>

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
  Played p = Play(script, 20 * 60, data, 1.0 / 30.0);
  ASSERT_EQ(p.code, 0);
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
  // The thief left alone was charged once, and its popup closed through the screen.
  const auto charged = Lines(p.lines, "penalty", "小偷");
  ASSERT_EQ(charged.size(), 1u) << Joined(p.lines, "Incident ");
  EXPECT_EQ(charged[0].before - charged[0].after, 600);
  EXPECT_EQ(Count(p.lines, "Incident popup closed"), Count(p.lines, "Incident penalty "));
  EXPECT_EQ(Count(p.lines, "Incident penalty 对手车"), 0);
}

}  // namespace
