// The first-run guide played through the screen from a fresh start to its end, then a second start of
// the same save, which skips it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ScriptedRun.h"

TEST(GuideRun, TheGuideRunsFromAFreshStartToTheTaskButtonAndTheNextStartSkipsIt) {
  iotest::TempDir data;
  const auto dir = std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "tests/app";
  scripted::Run first = scripted::Play(dir / "guide-run.txt", 6, data.Path());
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(first.Count("[error]"), 0) << first.Joined("[error]");
  EXPECT_EQ(first.Count("Guide: started"), 1);
  EXPECT_EQ(first.Count("Guide: the task button is pressed before the guide points at it"), 1);
  EXPECT_EQ(first.Count("Guide: greeting read"), 1);
  EXPECT_EQ(first.Count("Guide: pointing at the task button"), 1);
  EXPECT_EQ(first.Count("Guide: done"), 1);
  ASSERT_TRUE(first.global.is_object());
  EXPECT_TRUE(first.global.value("IsNewGuide_1", false));
  EXPECT_TRUE(first.global.value("IsNewGuide_2", false)) << "a quit right after the guide keeps it done";

  // The same save again: both flags are set, so there is no guide to tap through.
  const auto empty = data.Path() / "none.txt";
  { std::ofstream(empty) << "# nothing to press\n"; }
  scripted::Run second = scripted::Play(empty, 3, data.Path());
  ASSERT_EQ(second.code, 0);
  EXPECT_EQ(second.Count("[error]"), 0) << second.Joined("[error]");
  EXPECT_EQ(second.Count("Main screen: first-run guide already done"), 1);
  EXPECT_EQ(second.Count("Guide:"), 0) << second.Joined("Guide:");
  EXPECT_TRUE(second.global.value("IsNewGuide_2", false));
}
