// The town input's swipe check and pan rules against real UI hit tests and Bullet raycasts: UI over the
// press blocks the pan, and only UI with the camera-move flag lets the press reach the swipe check.
#include <gtest/gtest.h>

#include "incidents/SlideMode.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/ui/StageEngine.h"
#include "tests/ui/UiFixture.h"
#include "town/EasyInput.h"

namespace {

using namespace engine;

// The camera looks along +z from (0, 0, -10); the screen centre is over the origin.
constexpr Vector2 kCentre{540, 960};
constexpr Vector2 kAside{540 + 400, 960};  // off the marked object, off the card

class EasyInputTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetSize(1080, 1920);
    engine = std::make_unique<Engine>();
    input = std::make_unique<InputSystem>(*engine);
    fgui::StageRunner::Ensure();
    fgui::InstallInputHooks();
    Node* camNode = engine->CreateNode("Main Camera");
    camNode->SetPosition({0, 0, -10});
    camNode->AddComponent<Camera>();
    in = camNode->AddComponent<EasyInput>();
    pans = 0;
    in->OnPaningEvent.Subscribe([this](float, float) { ++pans; });
    // The marker sits on the parent of the collider, as on a fire set.
    fire = engine->CreateNode("fire");
    Node* body = engine->CreateNode("body");
    body->SetParent(fire, false);
    body->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    slide = fire->AddComponent<SlideMode>();
  }
  void TearDown() override {
    input.reset();
    engine.reset();
    UiTest::TearDown();
  }
  // A card of the fixture package over the screen centre.
  std::shared_ptr<fgui::GComponent> CardOverCentre(bool flagged) {
    fgui::UIPackage::AddPackage(uitest::FixtureDesc(), "Fix");
    auto card = fgui::UIPackage::CreateObject("Fix", "Card")->asCom();
    card->SetPosition(kCentre.x - 100, kCentre.y - 50);
    fgui::GRoot::inst()->AddChild(card);
    card->displayObject()->IsEnableCameraMove = flagged;
    return card;
  }
  void Touch(TouchPhase phase, Vector2 at, Vector2 delta = {}) {
    input->Enqueue(InputEvent::MakeTouch(0, phase, at, delta));
    engine->Step(0.02f);
  }
  void MoveTo(Vector2& at, Vector2 to) {
    Touch(TouchPhase::Moved, to, to - at);
    at = to;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<InputSystem> input;
  EasyInput* in = nullptr;
  Node* fire = nullptr;
  SlideMode* slide = nullptr;
  int pans = 0;
};

struct PressCase {
  const char* name;
  bool ui;       // a card lies over the press
  bool flagged;  // the card carries the camera-move flag
  bool onMarker;
  bool pans;
  bool ignored;  // the press is kept from the swipe check
  int slideIns;
};

TEST_F(EasyInputTest, PressOverUiNeverPansAndOnlyTheFlagLetsItReachTheSwipeCheck) {
  const PressCase cases[] = {
      {"open ground", false, false, false, true, false, 0},
      {"marked object", false, false, true, false, false, 1},
      {"ui without flag", true, false, false, false, true, 0},
      {"ui without flag over marked object", true, false, true, false, true, 0},
      {"flagged ui", true, true, false, false, false, 0},
      {"flagged ui over marked object", true, true, true, false, false, 1},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fire->SetActive(c.onMarker);
    if (c.ui) CardOverCentre(c.flagged);
    Vector2 at = kCentre;
    Touch(TouchPhase::Began, at);
    EXPECT_EQ(!in->cacheSlideMode.has_value(), c.ignored);
    EXPECT_EQ(in->IsSlideMode(), c.slideIns > 0);
    MoveTo(at, {at.x + 20, at.y});
    MoveTo(at, kAside);  // leaves the card too
    EXPECT_EQ(pans > 0, c.pans);
    EXPECT_EQ(slide->iInTimes, c.slideIns);
    EXPECT_EQ(in->IsEnableChanging(), !c.ignored && c.slideIns == 0);
    Touch(TouchPhase::Ended, at);
    engine->Step(0.02f);
    EXPECT_FALSE(in->IsSlideMode());
  }
}

TEST_F(EasyInputTest, SwipeThatLeavesAndReturnsEntersAgainAndLiftingOutsideCallsNothingMore) {
  Vector2 at = kCentre;
  Touch(TouchPhase::Began, at);
  ASSERT_TRUE(in->IsSlideMode());
  EXPECT_EQ(in->_targetSlideMode.Get(), slide);
  EXPECT_FALSE(slide->bIsOut);
  MoveTo(at, kAside);
  EXPECT_EQ(slide->iOutTimes, 1);
  EXPECT_TRUE(in->IsSlideMode()) << "the swipe goes on after leaving";
  MoveTo(at, kCentre);
  EXPECT_EQ(slide->iInTimes, 2);
  MoveTo(at, kAside);
  Touch(TouchPhase::Ended, at);
  engine->Step(0.02f);
  EXPECT_EQ(slide->iInTimes, 2);
  EXPECT_EQ(slide->iOutTimes, 2);
  EXPECT_FALSE(in->IsSlideMode());
  EXPECT_EQ(pans, 0);
}

TEST_F(EasyInputTest, LiftingInsideTheMarkedObjectEndsTheSwipeWithASlideOut) {
  int outs = 0;
  slide->OnSlideOutEvent.Subscribe([&](int n) { outs = n; });
  Vector2 at = kCentre;
  Touch(TouchPhase::Began, at);
  MoveTo(at, {at.x + 10, at.y});
  Touch(TouchPhase::Ended, at);
  engine->Step(0.02f);
  EXPECT_EQ(outs, 1);
  EXPECT_TRUE(slide->bIsOut);
  EXPECT_FALSE(in->IsSlideMode());
}

TEST_F(EasyInputTest, DragThatBeginsBesideTheMarkedObjectPansAndStartsNoSwipe) {
  Vector2 at = kAside;
  Touch(TouchPhase::Began, at);
  MoveTo(at, kCentre);
  MoveTo(at, {at.x + 20, at.y});
  EXPECT_EQ(slide->iInTimes, 0);
  EXPECT_FALSE(in->IsSlideMode());
  EXPECT_EQ(pans, 2);
}

TEST(SlideModeMarker, EntriesAndExitsAlternate) {
  Engine engine;
  SlideMode* s = engine.CreateNode("road")->AddComponent<SlideMode>();
  std::vector<int> ins;
  s->OnSlideInEvent.Subscribe([&](int n) { ins.push_back(n); });
  s->SlideOut();  // no entry yet
  s->SlideIn();
  s->SlideIn();
  s->SlideOut();
  s->SlideIn();
  EXPECT_EQ(ins, (std::vector<int>{1, 2}));
  EXPECT_EQ(s->iOutTimes, 1);
}

}  // namespace
