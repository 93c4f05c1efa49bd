// The merge mini-game played only through the screen: entered from the main screen's entrance,
// boxes dropped by taps and drags until one reaches the end line, the settlement taken, and the
// player back in the town with the points paid once; and the bar's buttons each tapped at its place.
// The scripts live beside this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/HeadlessPlay.h"

namespace {

namespace fs = std::filesystem;
using headless::Count;
using headless::IndexOf;

std::string First(const std::vector<std::string>& lines, const std::string& fragment) {
  for (const auto& l : lines)
    if (l.find(fragment) != std::string::npos) return l;
  return {};
}

}  // namespace

TEST(MergeGameRun, EnteredFromTheMainScreenPlayedToItsEndAndPaidOnce) {
  iotest::TempDir data;
  const headless::Played played = headless::Play(fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/merge-game-run.txt", 145, data);
  const std::vector<std::string>& lines = played.lines;
  ASSERT_EQ(played.code, 0);
  EXPECT_EQ(Count(lines, "[error]"), 0) << First(lines, "[error]");
  EXPECT_EQ(Count(lines, "Main screen: mini-game started"), 1);
  EXPECT_GE(Count(lines, "MergeGame: dropped"), 30);
  EXPECT_GE(Count(lines, "MergeGame: packed"), 1);
  // The game ended once: by a box at the end line, after which the finish button did nothing, or by
  // the finish button.
  EXPECT_EQ(Count(lines, "MergeGame: game over with"), 1);
  const int endLine = IndexOf(lines, "外卖游戏结束！");
  if (endLine >= 0) {
    EXPECT_EQ(Count(lines, "外卖游戏结束！"), 1);
    EXPECT_EQ(Count(lines, "MergeGame: the game is already over"), 1);
  } else {
    EXPECT_EQ(Count(lines, "MergeGame: finish pressed"), 1);
  }
  // Paid once, and back on the town page after it.
  EXPECT_EQ(Count(lines, "MergeGame: settlement paid"), 1);
  const std::string over = First(lines, "MergeGame: game over with");
  const std::size_t with = over.find("with ");
  ASSERT_NE(with, std::string::npos);
  const int points = std::stoi(over.substr(with + 5));
  // Every stack packed before the end is a point.
  const int overAt = IndexOf(lines, "MergeGame: game over with");
  int packed = 0;
  for (int i = 0; i < overAt; ++i) packed += lines[i].find("MergeGame: packed") != std::string::npos;
  EXPECT_EQ(points, packed);
  const std::string paid = First(lines, "MergeGame: settlement paid");
  EXPECT_EQ(points == 0, paid.find("paid 0") != std::string::npos) << over << " / " << paid;
  EXPECT_EQ(Count(lines, "MergeGame: back in the town"), 1);
  EXPECT_GT(IndexOf(lines, "MergeGame: back in the town"), IndexOf(lines, "MergeGame: settlement paid"));
  EXPECT_GT(IndexOf(lines, "MergeGame: settlement paid"), IndexOf(lines, "MergeGame: game over with"));
}

// The bar's buttons, tapped at their places: each does its own thing, and none of the taps drops a box.
TEST(MergeGameRun, EachBarButtonTakesATapAtItsPlace) {
  iotest::TempDir data;
  ASSERT_TRUE(headless::BuiltTown(data, 1));
  const headless::Played played =
      headless::Play(fs::path(MORVENFOLD_SOURCE_DIR) / "tests/app/merge-game-buttons-run.txt", 16, data);
  const std::vector<std::string>& lines = played.lines;
  ASSERT_EQ(played.code, 0);
  EXPECT_EQ(Count(lines, "[error]"), 0) << First(lines, "[error]");
  int last = IndexOf(lines, "Main screen: mini-game started");
  ASSERT_GE(last, 0);
  for (const char* step : {"MergeGame: colour bomb asked for", "MergeGame: area bomb asked for", "MergeGame: help shown",
                           "MergeGame: finish pressed", "MergeGame: settlement paid", "MergeGame: back in the town"}) {
    const int at = IndexOf(lines, step);
    EXPECT_GT(at, last) << step << " missing or out of order";
    EXPECT_EQ(Count(lines, step), 1) << step;
    last = at;
  }
  // Four button taps and the tap that closes the help page, all on the UI.
  EXPECT_EQ(Count(lines, "MergeGame: press ignored, it is on the UI"), 5);
  EXPECT_EQ(Count(lines, "MergeGame: dragging"), 0);
  EXPECT_EQ(Count(lines, "MergeGame: dropped"), 0);
}
