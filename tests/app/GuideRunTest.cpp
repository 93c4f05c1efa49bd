// The first-run guide played through the screen from a fresh start to its end, then a second start of
// the same save, which skips it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/HeadlessPlay.h"

using headless::Count;
using headless::Joined;

TEST(GuideRun, TheGuideRunsFromAFreshStartToTheTaskButtonAndTheNextStartSkipsIt) {
  iotest::TempDir data;
  const auto dir = std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "tests/app";
  headless::Played first = headless::Play(dir / "guide-run.txt", 6, data);
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(Count(first.lines, "[error]"), 0) << Joined(first.lines, "[error]");
  EXPECT_EQ(Count(first.lines, "Guide: started"), 1);
  EXPECT_EQ(Count(first.lines, "Guide: the task button is pressed before the guide points at it"), 1);
  EXPECT_EQ(Count(first.lines, "Guide: greeting read"), 1);
  EXPECT_EQ(Count(first.lines, "Guide: pointing at the task button"), 1);
  EXPECT_EQ(Count(first.lines, "Guide: done"), 1);
  ASSERT_TRUE(first.global.is_object());
  EXPECT_TRUE(first.global.value("IsNewGuide_1", false));
  EXPECT_TRUE(first.global.value("IsNewGuide_2", false)) << "a quit right after the guide keeps it done";

  // The same save again: both flags are set, so there is no guide to tap through.
  const auto empty = data.Path() / "none.txt";
  { std::ofstream(empty) << "# nothing to press\n"; }
  headless::Played second = headless::Play(empty, 3, data);
  ASSERT_EQ(second.code, 0);
  EXPECT_EQ(Count(second.lines, "[error]"), 0) << Joined(second.lines, "[error]");
  EXPECT_EQ(Count(second.lines, "Main screen: first-run guide already done"), 1);
  EXPECT_EQ(Count(second.lines, "Guide:"), 0) << Joined(second.lines, "Guide:");
  EXPECT_TRUE(second.global.value("IsNewGuide_2", false));
}
