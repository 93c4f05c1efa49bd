// The floating gift box: where an appearance starts, the bounce at the edges, the tap and the cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "features/RefractionMove.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/device/Random.h"
#include "platform/input/Screen.h"
#include "platform/ui/GButton.h"

namespace {

class GiftBox : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random starts and aims the same on every run.
    engine::Random::Global().Seed(7);
    mover = engine::Node::Create("main")->AddComponent<RefractionMove>();
    // Adds 1 for a tap and 100 for any other report, so taps == 1 proves one call with true and no
    // call with false.
    mover->StartMove(box, [this](bool clicked) { taps += clicked ? 1 : 100; });
  }
  void Run(float seconds, float dt = 0.1f) {
    // The small slack keeps rounding in the float sum from adding one step too many.
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Step(dt);
  }
  engine::Engine engine;
  std::shared_ptr<fgui::GButton> box = std::make_shared<fgui::GButton>();
  RefractionMove* mover = nullptr;
  int taps = 0;
};

}  // namespace

TEST_F(GiftBox, EachAppearanceStartsOnTheLeftEdgeHeadingForTheTopEdge) {
  for (int i = 0; i < 50; ++i) {
    mover->Reset();
    EXPECT_EQ(box->x(), 0.f);
    EXPECT_GE(box->y(), 300.f);
    EXPECT_LT(box->y(), 1620.f);
    EXPECT_TRUE(box->visible());
    EXPECT_NEAR(mover->dir.Magnitude(), 1.f, 1e-5f);
    EXPECT_LT(mover->dir.y, 0.f) << "up, toward the top edge";
    // The aim on the top edge lies between 300 and 779.
    const float aimX = mover->dir.x / -mover->dir.y * box->y();
    EXPECT_GE(aimX, 300.f - 1e-2f);
    EXPECT_LT(aimX, 780.f);
  }
}

TEST_F(GiftBox, EdgeTurnsTheBoxAroundAfterAFrameStandingStill) {
  // The right limit for x is 1080 - 130 = 950. The box stands at 949.5 and a 0.02 s frame moves it
  // by 1, so the next move would cross the limit.
  box->SetXY(1080 - 130 - 0.5f, 500);
  mover->dir = {1, 0, 0};
  engine.Step(0.02f);
  EXPECT_EQ(box->x(), 1080 - 130 - 0.5f) << "no move in the turning frame";
  EXPECT_EQ(mover->dir.x, -1.f);
  engine.Step(0.02f);
  EXPECT_EQ(box->x(), 1080 - 130 - 1.5f);
}

TEST_F(GiftBox, TapHidesTheBoxForTheRestOfTheCycleAndReportsOnce) {
  Run(5);
  ASSERT_TRUE(box->visible());
  box->FireClick(false);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(box->visible());
  // 105 s into the cycle the tapped box is still hidden; the 16 s that follow bring it to 121 s.
  Run(100);
  EXPECT_FALSE(box->visible());
  Run(16);  // the cycle's 120 s are over: a new appearance
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(taps, 1);
}

TEST_F(GiftBox, WhileNotAllowedTheBoxStaysHiddenButKeepsGoing) {
  mover->Show(false);
  // The position is compared as well, because a hidden box has to keep moving and using up its
  // time.
  const float x0 = box->x();
  Run(2);
  EXPECT_FALSE(box->visible());
  EXPECT_NE(box->x(), x0);
  mover->Show(true);
  Run(0.2f);
  EXPECT_TRUE(box->visible()) << "life left in this appearance";
  mover->Show(false);
  // By now more than 22 s have passed, so allowing the box again cannot bring this appearance
  // back, although the cycle is not over.
  Run(20);
  mover->Show(true);
  Run(0.2f);
  EXPECT_FALSE(box->visible()) << "the appearance is over";
}

TEST_F(GiftBox, BoxOutlivingItsMoverIgnoresTaps) {
  // The test's shared pointer keeps the box alive, so its click handler still runs after the mover
  // is gone and must not reach it.
  engine.DestroyImmediate(mover->GetNode());
  box->FireClick(false);
  EXPECT_EQ(taps, 0);
}

// A window too small for the 300 px margins still gives the box somewhere to start and aim.
TEST_F(GiftBox, ASmallScreenNeverEmptiesTheStartRanges) {
  // With margins of 300 a size of 500 would run from 300 to 200, which is empty, while 601 leaves
  // just 300 to 301. Zero must still give a range with one value in it.
  for (auto [w, h] : {std::pair{500, 560}, std::pair{200, 150}, std::pair{601, 601}, std::pair{0, 0}}) {
    engine::Screen::SetSize(w, h);
    for (int size : {w, h}) {
      const auto [lo, hi] = RefractionMove::StartRange(size);
      EXPECT_LT(lo, hi) << size;
      EXPECT_GE(lo, 0) << size;
    }
    for (int i = 0; i < 20; ++i) {
      mover->Reset();
      EXPECT_GE(box->y(), 0.f);
      EXPECT_LE(box->y(), std::max(1.f, h / 2.f)) << w << "x" << h;
      EXPECT_NEAR(mover->dir.Magnitude(), 1.f, 1e-5f);
    }
  }
  // The screen size is static, so it is set back to 1080 x 1920 before the normal ranges are
  // checked: 1920 - 300 = 1620 and 1080 - 300 = 780.
  engine::Screen::SetSize(1080, 1920);
  EXPECT_EQ(RefractionMove::StartRange(1920), (std::pair{300, 1620}));
  EXPECT_EQ(RefractionMove::StartRange(1080), (std::pair{300, 780}));
}
