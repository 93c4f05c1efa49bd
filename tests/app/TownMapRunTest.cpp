// The town map played through the screen: the same clicks from a fresh game, whose gold cannot buy the
// next town, and from a start with the gold for it, which buys Sanya, pays once and travels there.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

constexpr long long kSanyaPrice = 1'000'000'000;  // Sanya's RegionPlan investment
constexpr long long kStartGold = 25'000;

Played RunMap(const iotest::TempDir& data, double seconds) {
  return Play(fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/town-map-run.txt", seconds, data);
}

long long Gold(const nlohmann::json& global) { return std::stoll(global["PlayerData"]["gold"].get<std::string>()); }

}  // namespace

TEST(TownMapRun, WithoutTheGoldTheMapSaysWhyAndWithItBuysTheNextTownOnceAndTravelsThere) {
  iotest::TempDir data;
  // A new player taps Sanya twice with the starting gold: refused twice, with the reason.
  const Played poor = RunMap(data, 12);
  ASSERT_EQ(poor.code, 0);
  EXPECT_EQ(Count(poor.lines, "[error]"), 0) << Joined(poor.lines, "[error]");
  EXPECT_EQ(Count(poor.lines, "解锁城镇 Sanya 失败：金币不足"), 2) << Joined(poor.lines, "城镇");
  EXPECT_EQ(Count(poor.lines, "切换城镇"), 0);
  ASSERT_TRUE(poor.global.is_object());
  EXPECT_EQ(poor.global["UnlockLevel"], nlohmann::json::array({"shipin"}));
  EXPECT_EQ(Gold(poor.global), kStartGold);
  EXPECT_FALSE(fs::exists(data.Path() / "os__Sanya.save"));

  // The same save with the gold for Sanya and a little more.
  nlohmann::json rich = poor.global;
  rich["PlayerData"]["gold"] = std::to_string(kSanyaPrice + kStartGold);
  WriteJson(data.Path() / "os__GlobalDataManager.save", rich);

  const Played run = RunMap(data, 25);
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(Count(run.lines, "[error]"), 0) << Joined(run.lines, "[error]");
  // The first tap buys, the second travels; the new town's level is loaded.
  EXPECT_EQ(Count(run.lines, "解锁城镇 Sanya，花费"), 1) << Joined(run.lines, "城镇");
  EXPECT_EQ(Count(run.lines, "失败"), 0) << Joined(run.lines, "失败");
  EXPECT_EQ(Count(run.lines, "切换城镇 shipin -> Sanya"), 1) << Joined(run.lines, "城镇");
  EXPECT_EQ(Count(run.lines, "添加component完成--------Sanya"), 1) << Joined(run.lines, "添加component完成");
  // Saved: Sanya open and played last, its own town record, the price paid once.
  ASSERT_TRUE(run.global.is_object());
  EXPECT_EQ(run.global["UnlockLevel"], nlohmann::json::array({"shipin", "Sanya"}));
  EXPECT_EQ(run.global["lastSceneName"], "Sanya");
  EXPECT_TRUE(ReadJson(data.Path() / "os__Sanya.save").is_object());
  EXPECT_EQ(Gold(run.global), kStartGold);
}
