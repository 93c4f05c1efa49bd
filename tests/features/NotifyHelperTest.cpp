/*
 * Drives a polling badge by stepping an engine by hand, and checks when it polls and what ends its
 * loop. Flagged counts the checks and lets a test choose the answer or an exception. The engine is
 * declared first in each test, so it is destroyed last, after the badge whose loop it runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "features/NotifyHelper.h"
#include "platform/core/Engine.h"
#include "platform/ui/GGraph.h"

namespace {

class Flagged : public NotifyHelper {
 public:
  using NotifyHelper::NotifyHelper;
  bool show = true;
  int checks = 0;
  bool fail = false;
  bool CheckImpl() override {
    // Counted before the possible throw, so a failing check is included in the number.
    ++checks;
    if (fail) throw std::runtime_error("boom");
    return show;
  }
};

std::shared_ptr<fgui::GObject> Dot() {
  auto dot = std::make_shared<fgui::GGraph>();
  dot->SetVisible(false);
  return dot;
}

TEST(NotifyHelper, FirstCheckOneSecondAfterMakingThenEverySecond) {
  engine::Engine engine;
  auto dot = Dot();
  Flagged badge(dot);
  engine.Step(0.5f);
  EXPECT_EQ(badge.checks, 0);
  EXPECT_FALSE(dot->visible());
  // The two half steps add up to the one second after which the first check is due.
  engine.Step(0.5f);
  EXPECT_EQ(badge.checks, 1);
  EXPECT_TRUE(dot->visible());
  badge.show = false;
  engine.Step(1.0f);
  EXPECT_EQ(badge.checks, 2);
  EXPECT_FALSE(dot->visible());
}

TEST(NotifyHelper, AFailingCheckStopsTheBadgeAndKeepsTheLastLook) {
  engine::Engine engine;
  auto dot = Dot();
  Flagged badge(dot);
  engine.Step(1.0f);
  ASSERT_TRUE(dot->visible());
  badge.fail = true;
  engine.Step(1.0f);
  engine.Step(1.0f);
  // One good check and one failing one. The third step adds none, because the exception has ended
  // the loop.
  EXPECT_EQ(badge.checks, 2);
  EXPECT_FALSE(badge.Running());
  EXPECT_TRUE(dot->visible());
}

TEST(NotifyHelper, TheBaseCheckThrowsSoABaseBadgeChecksOnce) {
  engine::Engine engine;
  auto dot = Dot();
  NotifyHelper badge(dot);
  engine.Step(1.0f);
  EXPECT_FALSE(badge.Running());
}

TEST(NotifyHelper, StopsWhenTheDotOrTheBadgeIsGone) {
  engine::Engine engine;
  auto dot = Dot();
  Flagged badge(dot);
  // Drops the only strong reference. The badge must not keep the dot alive, and it notices the
  // loss before it calls CheckImpl, so the count stays at 0.
  dot.reset();
  engine.Step(1.0f);
  EXPECT_EQ(badge.checks, 0);
  EXPECT_FALSE(badge.Running());

  auto dot2 = Dot();
  auto gone = std::make_unique<Flagged>(dot2);
  gone.reset();
  engine.Step(1.0f);  // the loop is cancelled with its badge, never resumed into freed memory
  // Zero also covers the first badge, whose loop ended when its dot went.
  EXPECT_EQ(engine.TaskCount(), 0u);
}

}  // namespace
