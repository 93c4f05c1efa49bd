/*
 * Saves settings through one Preferences object and reads them back through a second one opened on
 * the same folder, then opens folders whose file is damaged. The temporary folder is declared
 * first in each scope, so it outlives the objects that use it.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/core/Log.h"
#include "platform/device/Preferences.h"

TEST(Preferences, RoundTripThroughTheDataFolder) {
  iotest::TempDir dir;
  {
    engine::Preferences p(dir.Path());
    p.SetInt("level", 12);
    p.SetFloat("volume", 0.1f);
    p.SetString("name", "外卖 \"quoted\"\n");
    p.SetInt("gone", 1);
    p.DeleteKey("gone");
  }  // written on change, no explicit save
  engine::Preferences q(dir.Path());
  EXPECT_EQ(q.GetInt("level"), 12);
  EXPECT_EQ(q.GetFloat("volume"), 0.1f);
  EXPECT_EQ(q.GetString("name"), "外卖 \"quoted\"\n");
  EXPECT_FALSE(q.HasKey("gone"));
  // A key read as another kind gives the default.
  EXPECT_EQ(q.GetFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(q.GetString("volume", "d"), "d");
  EXPECT_EQ(q.GetInt("missing", 7), 7);
}

TEST(Preferences, CorruptFileStartsEmptyAndLogs) {
  // The files break at different depths, from text that does not parse to an entry whose value
  // does not fit its declared type.
  const char* bad[] = {"{not json", "[1,2]", R"({"k": 3})", R"({"k": {"type": "blob", "value": 1}})",
                       R"({"k": {"type": "int", "value": "x"}})", ""};
  for (const char* text : bad) {
    iotest::TempDir dir;
    iotest::WriteFile(dir.Path() / engine::Preferences::kFileName, text);
    // Capturing starts before Open, so the error it logs is counted.
    engine::LogCapture log;
    engine::Preferences p;
    EXPECT_FALSE(p.Open(dir.Path())) << text;
    EXPECT_FALSE(p.HasKey("k")) << text;
    EXPECT_EQ(log.ErrorCount(), 1u) << text;
    EXPECT_TRUE(log.Contains("corrupt")) << text;
    // Still usable: the next change writes a good file.
    p.SetInt("k", 4);
    engine::Preferences again(dir.Path());
    EXPECT_EQ(again.GetInt("k"), 4);
  }
}
