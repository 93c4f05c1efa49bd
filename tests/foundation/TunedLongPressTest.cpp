// Long presses timed by the UI tuning asset: the tuned hold time and repeat interval, and the
// toolkit's own timing with one warning when the asset is missing.
#include "foundation/TunedLongPress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BootWorld.h"
#include "foundation/GameObjectRunningParametersLoader.h"
#include "platform/core/Log.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/UI.h"

namespace {

class TunedLongPressTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    GameObjectRunningParametersLoader::Instance()->CoreInit();
  }
  BootWorld world{"tuned_long_press"};
  std::shared_ptr<fgui::GComponent> host = std::make_shared<fgui::GComponent>();
};

TEST_F(TunedLongPressTest, TakesTheHoldTimeAndRepeatIntervalOfTheTuningAsset) {
  auto tuning = std::make_shared<GameObjectRunningParameters>();
  tuning->LongPressTriggerRate = 0.7f;
  tuning->LongPressInternalRate = 0.25f;
  GameObjectRunningParametersLoader::Instance()->config = tuning;
  engine::LogCapture log;
  auto gesture = TunedLongPress::Create(host);
  ASSERT_TRUE(gesture);
  EXPECT_FLOAT_EQ(gesture->trigger, 0.7f);
  EXPECT_FLOAT_EQ(gesture->interval, 0.25f);
  EXPECT_EQ(log.Count("no tuning asset"), 0u);

  // The shipped asset's values, as the pages get them.
  GameObjectRunningParametersLoader::Instance()->CoreInit();
  auto shipped = TunedLongPress::Create(host);
  EXPECT_FLOAT_EQ(shipped->trigger, GameObjectRunningParametersLoader::PressTrigger());
  EXPECT_FLOAT_EQ(shipped->interval, GameObjectRunningParametersLoader::PressInternal());
  EXPECT_FALSE(TunedLongPress::Create(nullptr));
}

TEST_F(TunedLongPressTest, WithoutTheTuningAssetKeepsTheToolkitTimingAndWarnsOncePerLoad) {
  engine::Assets::Global().Clear();
  engine::Assets::Global().SetRoot(world.dataDir / "no-assets");
  GameObjectRunningParametersLoader::Instance()->CoreInit();
  ASSERT_FALSE(GameObjectRunningParametersLoader::Instance()->config);
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {  // three list items
    auto gesture = TunedLongPress::Create(std::make_shared<fgui::GComponent>());
    ASSERT_TRUE(gesture);
    EXPECT_FLOAT_EQ(gesture->trigger, fgui::LongPressGesture::kDefaultTrigger);
    EXPECT_FLOAT_EQ(gesture->interval, fgui::LongPressGesture::kDefaultInterval);
  }
  EXPECT_EQ(log.Count("long press: no tuning asset"), 1u);

  // Read again and still missing: one more line for the new load.
  GameObjectRunningParametersLoader::Instance()->CoreInit();
  TunedLongPress::Create(host);
  TunedLongPress::Create(host);
  EXPECT_EQ(log.Count("long press: no tuning asset"), 2u);
}

}  // namespace
