// The tornado's mover along its spline path.
#include <gtest/gtest.h>

#include "incidents/CurveMove.h"
#include "platform/components/Spline.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace {

// The points hang below the root in list order, which is the order of the path, and the spline is
// added once they are all there.
engine::Spline* Path(engine::Engine& e, std::initializer_list<engine::Vector3> points) {
  engine::Node* root = e.CreateNode("路径");
  for (engine::Vector3 p : points) {
    engine::Node* c = e.CreateNode("点");
    c->SetParent(root);
    c->SetPosition(p);
  }
  return root->AddComponent<engine::Spline>();
}

TEST(CurveMove, RunsStartToEndAtItsSpeedTurnsAndRunsBack) {
  engine::Engine e;
  engine::Spline* path = Path(e, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  engine::Node* body = e.CreateNode("龙卷风");
  auto* mover = body->AddComponent<CurveMove>();
  mover->Spline = path;
  mover->_speed = 10;
  mover->trans = body;
  int turns = 0;
  mover->OnTurnChangeEvent.Subscribe([&] { ++turns; });
  e.Step(0.1f);
  EXPECT_NEAR(mover->length, 20, 1e-3);
  // A length of 20 at speed 10 gives 2 s for one pass.
  EXPECT_NEAR(mover->sunTime, 2, 1e-4);
  for (int i = 0; i < 9; ++i) e.Step(0.1f);  // 1 s: halfway
  EXPECT_NEAR(body->Position().x, 10, 0.6f);
  EXPECT_NEAR(engine::Vector3::Distance(body->Forward(), {1, 0, 0}), 0, 1e-3);
  // With these steps 2.2 s have passed, just beyond the 2 s of the first pass.
  for (int i = 0; i < 12; ++i) e.Step(0.1f);  // past the end: turned
  EXPECT_EQ(turns, 1);
  EXPECT_FALSE(mover->_inc);
  // Half a second on the way back covers about 5 units, well clear of the end at 20.
  for (int i = 0; i < 5; ++i) e.Step(0.1f);
  EXPECT_LT(body->Position().x, 19.5f);
  EXPECT_NEAR(engine::Vector3::Distance(body->Forward(), {-1, 0, 0}), 0, 1e-3);  // faces the way back
  // Stops at the second turn, so the position below is read right at the start of the path.
  for (int i = 0; i < 30 && turns < 2; ++i) e.Step(0.1f);  // back at the start: turned again
  EXPECT_EQ(turns, 2);
  EXPECT_NEAR(e.GameTime(), 4.2f, 0.25f);  // two passes of 2 s
  EXPECT_TRUE(mover->_inc);
  // One step moves the body about 1 unit, so it may be that far from the start when the turn is
  // noticed.
  EXPECT_LT(body->Position().x, 1.1f);
}

TEST(CurveMove, APathOfOnePointSwitchesItselfOffAndNothingMoves) {
  engine::Engine e;
  // A single point gives a path without length, so there is no pass to time.
  engine::Spline* path = Path(e, {{5, 0, 5}});
  engine::Node* body = e.CreateNode("龙卷风");
  body->SetPosition({1, 2, 3});
  auto* mover = body->AddComponent<CurveMove>();
  mover->Spline = path;
  mover->_speed = 10;
  for (int i = 0; i < 5; ++i) e.Step(0.1f);
  EXPECT_FALSE(mover->Enabled());
  EXPECT_FALSE(path->Enabled());
  EXPECT_EQ(body->Position(), (engine::Vector3{1, 2, 3}));
}

TEST(CurveMove, FindsItsPathAndBodyBelowItself) {
  engine::Engine e;
  engine::Node* root = e.CreateNode("mover");
  engine::Node* shown = e.CreateNode("model");
  shown->SetParent(root);
  engine::Spline* path = Path(e, {{0, 0, 0}, {0, 0, 30}});
  // The path must hang below the mover before the first step, when the search takes place.
  path->GetNode()->SetParent(root);
  auto* mover = root->AddComponent<CurveMove>();  // sunTime stays 10 without a speed
  e.Step(0.1f);
  EXPECT_EQ(mover->Spline.Get(), path);
  EXPECT_EQ(mover->trans.Get(), shown);
  for (int i = 0; i < 50; ++i) e.Step(0.1f);
  // After 51 steps 5.1 of the 10 s are gone, which is about 15.3 of the 30 units.
  EXPECT_NEAR(shown->Position().z, 15, 0.4f);
}

}  // namespace
