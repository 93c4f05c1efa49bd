/*
 * Plays page controllers, transitions and a movie clip from the UI fixture against a clock that
 * the tests advance by hand with Step. Choosing a page raises the change event and can start a
 * transition bound to that page, which then runs as time is stepped. The cases pin down when a
 * play's callback runs: at its natural end, when a new play replaces it, or on a Stop that asks
 * for it, but not on a plain Stop or after the owner is disposed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "UiFixture.h"

using namespace fgui;

namespace uitest {

class ControllerTransition : public UiTest {};

TEST_F(ControllerTransition, PagesByIndexAndNameRaiseChangeOncePerChange) {
  auto main = MakeMain();
  auto c1 = main->GetController("c1");
  ASSERT_TRUE(c1);
  int changes = 0;
  c1->onChanged.Add([&] { ++changes; });
  EXPECT_EQ(c1->selectedIndex(), 0);
  EXPECT_EQ(c1->selectedPage(), "a");
  c1->SetSelectedPage("b");
  EXPECT_EQ(c1->selectedIndex(), 1);
  EXPECT_EQ(c1->previousIndex(), 0);
  c1->SetSelectedIndex(1);  // same page: no event
  c1->SetSelectedIndex(0);
  EXPECT_EQ(changes, 2);
  // c1 has two pages, so 2 is out of range and throws. An unknown page name is milder: it falls
  // back to the first page with a warning.
  EXPECT_THROW(c1->SetSelectedIndex(2), engine::ArgumentError);
  EXPECT_EQ(main->GetController("missing"), nullptr);
}

TEST_F(ControllerTransition, UnknownPageNameSelectsFirstPageWithWarning) {
  auto main = MakeMain();
  auto c1 = main->GetController("c1");
  c1->SetSelectedIndex(1);
  engine::LogCapture cap;
  c1->SetSelectedPage("nope");
  EXPECT_EQ(c1->selectedIndex(), 0);
  EXPECT_TRUE(cap.Contains("nope"));
}

TEST_F(ControllerTransition, PageChangePlaysBoundTransitionThatCompletesOnTheClock) {
  auto main = MakeMain();
  auto t = main->GetTransition("t_open");
  ASSERT_TRUE(t);
  EXPECT_FLOAT_EQ(t->totalDuration(), 0.5f);
  main->GetController("c1")->SetSelectedPage("b");
  EXPECT_TRUE(t->playing());
  // 0.4 s falls short of the 0.5 s length; another 0.12 brings it to 0.52, just past the end.
  Step(0.4f);
  EXPECT_TRUE(t->playing());
  Step(0.12f);
  EXPECT_FALSE(t->playing());
  EXPECT_FALSE(main->GetTransition("t_loop")->playing());
}

TEST_F(ControllerTransition, PlayCallsBackAfterRepeatsAndDelay) {
  auto main = MakeMain();
  auto t = main->GetTransition("t_open");
  struct Case {
    int times;
    float delay;
    float doneAfter;
  };
  // The expected time is the delay plus the repeats: 0.3 + 2 * 0.5 = 1.3. The delay is spent once,
  // not before each repeat.
  for (Case c : {Case{1, 0, 0.5f}, Case{3, 0, 1.5f}, Case{2, 0.3f, 1.3f}}) {
    int done = 0;
    t->Play(c.times, c.delay, [&] { ++done; });
    // Stops 0.06 s short of the end, then goes 0.04 s past it, so frame rounding cannot decide the
    // result.
    Step(c.doneAfter - 0.06f);
    EXPECT_EQ(done, 0) << c.times << " " << c.delay;
    EXPECT_TRUE(t->playing());
    Step(0.1f);
    EXPECT_EQ(done, 1) << c.times << " " << c.delay;
    EXPECT_FALSE(t->playing());
  }
}

TEST_F(ControllerTransition, LoopPlaysUntilStoppedAndStopMayRunCallback) {
  auto main = MakeMain();
  auto t = main->GetTransition("t_loop");
  int done = 0;
  t->Play(-1, 0, [&] { ++done; });
  Step(10.f);
  EXPECT_TRUE(t->playing());
  EXPECT_GE(t->completedPlays(), 9);
  // A plain Stop drops the callback; the later Stop(true, true) runs it.
  t->Stop();
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(done, 0);
  t->Play([&] { ++done; });
  t->Stop(true, true);
  EXPECT_EQ(done, 1);
}

TEST_F(ControllerTransition, ReplayCompletesTheRunningPlayFirst) {
  auto main = MakeMain();
  auto t = main->GetTransition("t_open");
  std::vector<int> order;
  t->Play([&] { order.push_back(1); });
  Step(0.2f);
  // The first callback runs inside this call, before any time is stepped. The new play then needs
  // its own full 0.5 s.
  t->Play([&] { order.push_back(2); });
  EXPECT_EQ(order, std::vector<int>{1});
  Step(0.52f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ControllerTransition, DisposedOwnerStopsTransitionWithoutCallback) {
  auto main = MakeMain();
  auto t = main->GetTransition("t_open");
  int done = 0;
  t->Play([&] { ++done; });
  main->Dispose();
  Step(1.f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(t->playing());
  t->Play([&] { ++done; });  // a disposed component plays nothing
  Step(1.f);
  EXPECT_EQ(done, 0);
}

TEST_F(ControllerTransition, MovieClipAdvancesFramesWhilePlaying) {
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto mc = UIPackage::CreateObjectFromURL("ui://Fix/Anim")->asMovieClip();
  ASSERT_TRUE(mc);
  EXPECT_EQ(mc->frameCount(), 4);
  Step(0.55f, 0.05f);
  EXPECT_EQ(mc->frame(), 2);
  mc->SetPlaying(false);
  Step(0.5f, 0.05f);
  EXPECT_EQ(mc->frame(), 2);
  // Frame numbers wrap around the count: 5 in a clip of 4 frames gives 1.
  mc->SetFrame(5);
  EXPECT_EQ(mc->frame(), 1);
}

}  // namespace uitest
