// The tabs of the town page and of the headquarters page played through the screen: taps at the
// tab buttons' places switch the list, and a tap at one point acts on the card of the list shown,
// never on the hidden one's card at the same place. The script lives beside this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/HeadlessPlay.h"

namespace {

namespace fs = std::filesystem;
using headless::Count;
using headless::IndexOf;

}  // namespace

TEST(PageTabsRun, EachTabShowsTheListTheNextTapActsOn) {
  iotest::TempDir data;
  ASSERT_TRUE(headless::BuiltTown(data, 1));
  const headless::Played played = headless::Play(fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/page-tabs-run.txt", 15, data);
  const std::vector<std::string>& lines = played.lines;
  ASSERT_EQ(played.code, 0);
  EXPECT_EQ(Count(lines, "[error]"), 0) << headless::Joined(lines, "[error]");

  // The town page: the tap on the upgrade tab's card upgrades, the same point on the build tab builds.
  const std::vector<const char*> town = {"Main screen: page 3 opened", "Town page: upgrade list shown", "区域1升级到Lv2",
                                         "Town page: build and sign list shown", "区域2建造成功", "Main screen: page 3 closed"};
  // The headquarters page: the room card on the first tab, the road card on the second.
  const std::vector<const char*> hq = {"Main screen: page 2 opened", "Room upgraded: 经理室 Lv1 -> Lv2",
                                       "Headquarters page: road and advertising list shown", "道路升级到Lv2",
                                       "Headquarters page: room list shown", "Main screen: page 2 closed"};
  for (const auto* steps : {&town, &hq}) {
    int last = -1;
    for (const char* step : *steps) {
      const int at = IndexOf(lines, step);
      EXPECT_GT(at, last) << step << " missing or out of order";
      EXPECT_EQ(Count(lines, step), 1) << step;
      last = at;
    }
  }
  EXPECT_EQ(Count(lines, "升级到Lv"), 2) << headless::Joined(lines, "升级到Lv");
  EXPECT_EQ(Count(lines, "Room upgraded"), 1);
  EXPECT_EQ(Count(lines, "建造成功"), 1);

  ASSERT_TRUE(played.town.is_object());
  EXPECT_EQ(played.town["rests"]["区域1"]["level"], 2);
  EXPECT_EQ(played.town["rests"]["区域2"]["level"], 1);
  EXPECT_EQ(played.town["CompanyRoomData"]["经理室"]["level"], 2);
  EXPECT_EQ(played.town["socialImpact"]["_roadLevel"], 2);
}
