/*
 * Checks how immediate and delayed vibrations obey the on/off switch. The fixture steps an engine
 * by hand, so delays pass in game time, and the tests read a counter to see how often it vibrated.
 * Switch and counter are static, so SetUp resets both.
 */
#include "foundation/VibrateHelper.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {
struct VibrateFixture : ::testing::Test {
  engine::Engine engine;
  void SetUp() override {
    VibrateHelper::bEnableVibrate = true;
    VibrateHelper::VibrationCount = 0;
  }
  void TearDown() override { VibrateHelper::bEnableVibrate = true; }
  void RunFor(float seconds) {
    for (float t = 0; t < seconds; t += 0.005f) engine.Step(0.005f);
  }
};
}  // namespace

TEST_F(VibrateFixture, SwitchIsReadAtTheCallNotAfterTheDelay) {
  struct Case {
    const char* name;
    bool onAtCall;
    bool onDuringDelay;
    int expected;
  };
  for (const Case& c : {Case{"off at the call, on during the delay", false, true, 0},
                        Case{"on at the call, off during the delay", true, false, 1},
                        Case{"on throughout", true, true, 1}}) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the count of the previous case must go.
    VibrateHelper::VibrationCount = 0;
    VibrateHelper::bEnableVibrate = c.onAtCall;
    VibrateHelper::DelayDoOnce(10);
    EXPECT_EQ(VibrateHelper::VibrationCount, 0) << "returns before vibrating";
    VibrateHelper::bEnableVibrate = c.onDuringDelay;
    RunFor(0.05f);
    EXPECT_EQ(VibrateHelper::VibrationCount, c.expected);
  }
}

TEST_F(VibrateFixture, WaitsTheDelayBeforeVibrating) {
  VibrateHelper::DelayDoOnce(100);
  // About 80 of the 100 ms have passed, which is too early; the next run brings the total to about
  // 130 ms.
  RunFor(0.08f);
  EXPECT_EQ(VibrateHelper::VibrationCount, 0);
  RunFor(0.05f);
  EXPECT_EQ(VibrateHelper::VibrationCount, 1);
}

TEST_F(VibrateFixture, DoOnceFollowsTheSwitch) {
  VibrateHelper::DoOnce();
  VibrateHelper::bEnableVibrate = false;
  VibrateHelper::DoOnce();
  EXPECT_EQ(VibrateHelper::VibrationCount, 1);
}
