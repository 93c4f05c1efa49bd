// A new player's first quarter of an hour, played only through the screen: a fresh data folder and
// a scripted input of UI clicks and taps on the town, no crafted save. The script lives beside this
// file; when the screen changes, the script is what a player would now have to do.
#include <gtest/gtest.h>

#include "tests/app/HeadlessPlay.h"

namespace {

using namespace headless;

TEST(PlayThrough, ANewPlayerBuildsHiresDeliversAndGrowsThroughTheScreenAlone) {
  iotest::TempDir data;
  const fs::path script = fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/play-through.txt";
  Played p = Play(script, 15 * 60, data);
  ASSERT_EQ(p.code, 0);
  EXPECT_EQ(Count(p.lines, "[error]"), 0) << Joined(p.lines, "[error]");
  ASSERT_TRUE(p.global.is_object());
  ASSERT_TRUE(p.town.is_object());

  // The first branch built and restaurants of it signed.
  EXPECT_GE(p.town["rests"]["区域1"]["level"].get<int>(), 1);
  int signedCount = 0;
  for (const auto& [name, m] : p.town["merchants"].items()) signedCount += m.value("enable", false);
  EXPECT_GE(signedCount, 2);
  // A rider hired through the recruitment page; orders delivered and tips collected.
  EXPECT_GE(p.town["deliverymans"].size(), 1u);
  EXPECT_GT(p.town["company"]["_orderCount"].get<long>(), 0);
  EXPECT_EQ(Count(p.lines, "雇佣成功"), 2);
  EXPECT_GE(Count(p.lines, "小费拾取成功"), 1) << "no tip collected by hand";
  // A room built; the headquarters opened and left.
  int rooms = 0;
  for (const auto& [name, room] : p.town["CompanyRoomData"].items()) rooms += room.value("status", false);
  EXPECT_GE(rooms, 4);  // three rooms are open from the start
  EXPECT_EQ(Count(p.lines, "Room built: 培训室"), 1);
  EXPECT_EQ(Count(p.lines, "切换到公司内部"), 1);
  EXPECT_GE(Count(p.lines, "切换到城镇"), 1);
  // A page opened and closed.
  EXPECT_GE(Count(p.lines, "Main screen: page 3 closed"), 1);
  // The main-line goals taken one by one through the task button.
  EXPECT_GE(Count(p.lines, "完成任务"), 3);
  EXPECT_GE(p.global["taskId"].get<int>(), 4);
  // More gold at the end than at the start, after everything bought.
  const std::string gold = p.global["PlayerData"]["gold"].get<std::string>();
  EXPECT_GT(std::stoll(gold), 25000) << gold;
}

}  // namespace
