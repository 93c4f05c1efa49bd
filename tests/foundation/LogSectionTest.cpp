/*
 * Checks which log calls write a line and in what form, along with the text form of floating-point
 * numbers and a lock guard. A LogCapture collects the lines written during a test, which are then
 * compared whole or expected to be absent. The guard is tried from a second thread while it holds
 * the mutex, and from the same thread once it has let go.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "foundation/LogSection.h"
#include "foundation/MutexLockGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

TEST(LogSection, SectionContentAndRealTimeSinceLaunch) {
  engine::LogCapture capture;
  engine::Engine engine;
  // Scaled time stands still at 0, so the 1.5 in the lines, from steps of 1.0 and 0.5, can only
  // come from unscaled time.
  engine.SetTimeScale(0);
  engine.Step(1.0f);
  engine.Step(0.5f);
  LogSection::Log("StartInitQvx", LogSection::kLoadingPhase);
  LogSection::LogWarning("slow", LogSection::kPreLoadingPhase);
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "【加载】 StartInitQvx, time = 1.5");
  EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
  EXPECT_EQ(lines[1].text, "【预加载】 slow, time = 1.5");
  EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
}

TEST(LogSection, TraceAndCountWriteNothing) {
  engine::LogCapture capture;
  for (int i = 0; i < 10000; ++i) {
    LogSection::LogTrace("trace", LogSection::kRunningTracePhase);
    LogSection::LogCount("count", i);
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogSection, Constants) {
  EXPECT_STREQ(LogSection::kCheckingPhase, "下载检测更新");
  EXPECT_STREQ(LogSection::kLoadingPhase, "加载");
  EXPECT_STREQ(LogSection::kPreLoadingPhase, "预加载");
  EXPECT_STREQ(LogSection::kRunningTracePhase, "调试");
}

// Seven significant digits are kept, so 123.456789 becomes 123.4568. The pairs around the limits
// show where the exponent form starts: 0.0001 stays plain and 1e-5 does not; 1234567 stays plain
// and 12345678 does not.
TEST(FloatText, DefaultTextFormOfAFloat) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {{1.5f, "1.5"},     {0.25f, "0.25"},     {12.0f, "12"},           {0.0f, "0"},
               {-3.75f, "-3.75"}, {0.1f, "0.1"},       {1.0f / 3, "0.3333333"}, {123.456789f, "123.4568"},
               {1e-5f, "1E-05"},  {0.0001f, "0.0001"}, {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
               {1e10f, "1E+10"},  {2.5e-7f, "2.5E-07"}};
  for (auto& c : cases) EXPECT_EQ(engine::FloatText(c.v), c.text) << c.text;
  EXPECT_EQ(engine::DoubleText(0.1), "0.1");
}

TEST(MutexLockGuard, HoldsUntilDisposedAndWritesNothing) {
  engine::LogCapture capture;
  std::mutex m;
  bool otherGotIt = false;
  {
    MutexLockGuard guard(m);
    // A second thread is needed because try_lock on a std::mutex the calling thread already holds
    // is undefined. The join comes before the check, so the flag is read without a race.
    std::thread t([&] {
      otherGotIt = m.try_lock();
      if (otherGotIt) m.unlock();
    });
    t.join();
    EXPECT_FALSE(otherGotIt);
    guard.Dispose();
    guard.Dispose();  // second release does nothing
    EXPECT_TRUE(m.try_lock());
    m.unlock();
  }
  { MutexLockGuard scoped(m); }  // released at scope end
  EXPECT_TRUE(m.try_lock());
  m.unlock();
  EXPECT_TRUE(capture.Lines().empty());
}
