// Taps on town buildings go through the Bullet raycast from the camera; UI over the point takes them.
// The town input pans only past its dead band.
#include <gtest/gtest.h>

#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "town/Building.h"
#include "town/EasyCamera.h"

namespace {

using namespace engine;

// Counts the calls so that a test can tell which building a tap reached, and how often.
struct CountingBuilding : Building {
  int touches = 0;
  void TouchBuilding() override { ++touches; }
};

class TownTapTest : public ::testing::Test {
protected:
  TownTapTest() : input(engine) {
    Screen::SetSize(1080, 1920);
    Node* camNode = engine.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -10});
    camNode->AddComponent<Camera>();
    // front and back both sit on the camera's axis, at z 0 and 6, so the same ray meets both. side
    // is 6 units off it, outside its own 2-unit box.
    front = Make("front", {0, 0, 0});
    back = Make("back", {0, 0, 6});
    side = Make("side", {6, 0, 0});
  }
  CountingBuilding* Make(const char* name, Vector3 at) {
    Node* n = engine.CreateNode(name);
    n->SetPosition(at);
    n->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    return n->AddComponent<CountingBuilding>();
  }
  void Tap(Vector2 at) {
    // Press and release go into separate frames, with nothing moving the camera between them.
    input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Began, at));
    engine.Step(0.02f);
    input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Ended, at));
    engine.Step(0.02f);
  }

  Engine engine;
  // Built from engine, so it must stay declared after it: members are constructed in declaration
  // order.
  InputSystem input;
  CountingBuilding *front = nullptr, *back = nullptr, *side = nullptr;
};

TEST_F(TownTapTest, TapReachesTheNearestBuildingUnderThePoint) {
  Tap({540, 960});
  EXPECT_EQ(front->touches, 1);
  EXPECT_EQ(back->touches, 0);
  EXPECT_EQ(side->touches, 0);
  // With front inactive the same point must reach back, which shows that back was merely covered
  // before.
  front->GetNode()->SetActive(false);
  Tap({540, 960});
  EXPECT_EQ(back->touches, 1);
}

TEST_F(TownTapTest, UiOverThePointTakesTheTap) {
  input.SetUiHooks({[](const InputEvent&) { return true; }, nullptr});
  Tap({540, 960});
  EXPECT_EQ(front->touches, 0);
  EXPECT_EQ(back->touches, 0);
}

TEST_F(TownTapTest, PanNeedsMoreThanFivePixelsInAFrame) {
  Node* rig = engine.CreateNode("rig");
  EasyInput* in = rig->AddComponent<EasyInput>();
  int pans = 0;
  in->OnPaningEvent.Subscribe([&](float, float) { ++pans; });
  input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Began, {100, 100}));
  engine.Step(0.02f);
  // The two deltas sum to 5 and then 6 pixels over both axes, and the second one pans. Their
  // straight lengths are about 3.6 and 4.2, so a limit on distance would let neither through.
  input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Moved, {103, 102}, {3, 2}));
  engine.Step(0.02f);
  EXPECT_EQ(pans, 0);
  input.Enqueue(InputEvent::MakeTouch(0, TouchPhase::Moved, {106, 105}, {3, 3}));
  engine.Step(0.02f);
  EXPECT_EQ(pans, 1);
}

}  // namespace
