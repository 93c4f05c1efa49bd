// A three-branch town's advert incidents, played only through the screen: the tornado and the road
// damage cleared by their bubbles and adverts, each paid once however often the player pressed. The
// town's starting state (three branches built) is a save the game wrote itself, moved on in its records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

// The rewards of one kind as gold moved.
std::vector<long long> Paid(const std::vector<std::string>& lines, const std::string& what) {
  std::vector<long long> out;
  for (const GoldMove& m : GoldMoves(lines, "reward", what)) out.push_back(m.after - m.before);
  return out;
}

TEST(HazardsRun, TheTornadoAndTheRoadDamageAreClearedByAdvertsAndPaidOnce) {
  iotest::TempDir data;
  ASSERT_TRUE(BuiltTown(data, 3));
  const fs::path script = fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/hazards-run.txt";
  Played p = Play(script, 200, data, 1.0 / 30.0);
  ASSERT_EQ(p.code, 0);
  EXPECT_EQ(Count(p.lines, "Input script"), 0) << Joined(p.lines, "Input script");
  EXPECT_EQ(Count(p.lines, "Incidents: 3 built branches"), 1);
  // The swipe table pays the tornado, the tap table the road damage, at level 1; once each.
  EXPECT_EQ(Paid(p.lines, "龙卷风"), std::vector<long long>{1800}) << Joined(p.lines, "Incident ");
  EXPECT_EQ(Paid(p.lines, "道路破坏"), std::vector<long long>{1200}) << Joined(p.lines, "Incident ");
  EXPECT_EQ(Count(p.lines, "打开龙卷风广告弹窗"), 1);
  EXPECT_EQ(Count(p.lines, "广告弹窗正在关闭"), 1) << "the second press during the closing delay";
  EXPECT_EQ(Count(p.lines, "打开道路破坏广告弹窗"), 2);
  EXPECT_EQ(Count(p.lines, "解决道路破坏事件"), 1);
  EXPECT_EQ(Count(p.lines, "道路已经修好，这次广告不再奖励"), 1) << "the second popup's advert";
  // Nothing else moved the gold by hand: the save holds the start plus both rewards, less nothing.
  ASSERT_TRUE(p.global.is_object());
  EXPECT_EQ(p.global["PlayerData"]["gold"], "10003000") << p.global["PlayerData"].dump();
}

}  // namespace
