// The first-run guide's task button: a press before the guide points at it leaves the guide and its
// flags alone, and the press that ends it marks the global save.
#include <gtest/gtest.h>

#include "data/GlobalDataManager.h"
#include "features/NewGuideController.h"
#include "foundation/MainPageController.h"
#include "platform/core/Log.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UI.h"
#include "tests/foundation/BootWorld.h"

TEST(NewGuide, TaskButtonPressesBeforeTheGuidePointsAtItChangeNothingAndTheGuideGoesOn) {
  BootWorld world("guide_early");
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.1f);
  auto* main = MainPageController::Instance();
  ASSERT_TRUE(main);
  auto* guide = main->GetNode()->GetComponent<NewGuideController>();
  ASSERT_TRUE(guide);
  // The page keeps a weak reference. Locking it holds the widget for the whole test, so its parts
  // can be examined even after the guide has ended.
  auto w = MainPageController::maintableWidget.lock();
  ASSERT_TRUE(w);
  GlobalData& global = GlobalDataManager::GlobalData();
  // The child index decides what is drawn on top. It is noted before any press, to show that the
  // button is at its old place after the early presses and again after the guide ends.
  const int taskPlace = w->view->GetChildIndex(w->m_MainLine);
  engine::LogCapture log;

  // While typing (stage 0), waiting for the first tap (1) and for the second (3).
  auto pressEarly = [&](int stage) {
    ASSERT_TRUE(world.RunUntil([&] { return guide->stagetIndex == stage; }, 5)) << stage;
    ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/BtnTask"));
    EXPECT_EQ(guide->stagetIndex, stage);
    EXPECT_FALSE(global.IsNewGuide_2) << stage;
    EXPECT_FALSE(guide->x) << "no click effect yet";
    EXPECT_FALSE(w->m_n38->IsDisposed()) << stage;
    EXPECT_FALSE(guide->View->view->IsDisposed()) << stage;
    EXPECT_EQ(w->view->GetChildIndex(w->m_MainLine), taskPlace);
  };
  pressEarly(0);
  // Stage 1 comes with time alone, without a tap on the dialog. Stage 3 needs the first tap below.
  pressEarly(1);
  world.Run(0.4f);
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/DialogBox"));
  // The first dialog tap already sets its own flag and marks the save as changed, independently of
  // the second flag, which waits for the task button.
  EXPECT_TRUE(global.IsNewGuide_1);
  EXPECT_TRUE(GlobalDataManager::inst().IsDirty());
  pressEarly(3);
  // One message for each early press, at stages 0, 1 and 3.
  EXPECT_EQ(log.Count("Guide: the task button is pressed before the guide points at it"), 3u);

  world.Run(0.4f);
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/DialogBox"));
  ASSERT_EQ(guide->stagetIndex, 4);
  // The click effect exists only from stage 4 on. It is what the early presses checked to be
  // missing.
  ASSERT_TRUE(guide->x);
  // At stage 4 the same press is accepted: it sets the second flag, hides the effect, disposes of
  // m_n38 and logs the end once.
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/BtnTask"));
  EXPECT_TRUE(global.IsNewGuide_2);
  EXPECT_TRUE(GlobalDataManager::inst().IsDirty());
  EXPECT_FALSE(guide->x->ActiveSelf());
  EXPECT_TRUE(w->m_n38->IsDisposed());
  EXPECT_EQ(w->view->GetChildIndex(w->m_MainLine), taskPlace);
  EXPECT_EQ(log.Count("Guide: done"), 1u);
  ASSERT_TRUE(fgui::ClickByPath("MainTabWidget/BtnTask"));
  EXPECT_EQ(log.Count("Guide: done"), 1u) << "a later press is the task button's own";
}
