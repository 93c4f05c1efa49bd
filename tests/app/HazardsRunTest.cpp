// A three-branch town's advert incidents, played only through the screen: the tornado and the road
// damage cleared by their bubbles and adverts, each paid once however often the player pressed. The
// town's starting state (three branches built) is a save the game wrote itself, moved on in its records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

void ThreeBranchTown(const iotest::TempDir& data) {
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
  global["PlayerData"]["playerLevel"] = 1;
  for (int i = 1; i <= 3; ++i) town["rests"]["区域" + std::to_string(i)]["level"] = 1;
  WriteJson(data.Path() / "os__GlobalDataManager.save", global);
  WriteJson(data.Path() / "os__shipin.save", town);
}

// The gold moves of the "Incident reward <what>: +A, gold B -> G" lines.
std::vector<long long> Paid(const std::vector<std::string>& lines, const std::string& what) {
  std::vector<long long> out;
  const std::string head = "Incident reward " + what + ": ";
  for (const auto& l : lines) {
    const auto at = l.find(head);
    const auto gold = l.find(", gold ", at == std::string::npos ? 0 : at);
    const auto arrow = l.find(" -> ", gold == std::string::npos ? 0 : gold);
    if (at == std::string::npos || gold == std::string::npos || arrow == std::string::npos) continue;
    out.push_back(std::stoll(l.substr(arrow + 4)) - std::stoll(l.substr(gold + 7, arrow - gold - 7)));
  }
  return out;
}

TEST(HazardsRun, TheTornadoAndTheRoadDamageAreClearedByAdvertsAndPaidOnce) {
  iotest::TempDir data;
  ThreeBranchTown(data);
  if (HasFatalFailure()) return;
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
