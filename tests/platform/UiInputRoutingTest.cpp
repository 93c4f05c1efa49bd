// The platform's input queue in front of the UI toolkit: the UI answers first, the scene gets the rest.
#include <gtest/gtest.h>

#include "platform/app/PlatformServices.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Log.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerHandler.h"
#include "ui/UiFixture.h"

namespace {

// Stands in the scene as the receiver of presses the UI leaves over. A press the UI keeps leaves
// downs unchanged, so the count tells which side got a touch.
class Ground : public engine::Component, public engine::PointerHandler {
public:
  int downs = 0;
  void OnMouseDown() override { ++downs; }
};

class UiRouting : public uitest::UiTest {};

}  // namespace

TEST_F(UiRouting, UiTakesTouchesOverItsObjectsAndClicksByPath) {
  engine::Engine eng;
  engine::PlatformServices platform(eng);
  auto main = MakeMain();
  int clicks = 0;
  main->GetChild("windowframe")->asCom()->GetChild("BtnOk")->onClick.Add([&] { ++clicks; });

  auto* cam = eng.CreateNode("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  auto* ground = eng.CreateNode("Ground");
  // The box is large so that it lies behind the button as well. A count of 0 after the first touch
  // then means the UI kept it, not that the ray missed.
  ground->AddComponent<engine::BoxCollider>()->SetSize({100, 100, 1});
  auto* g = ground->AddComponent<Ground>();

  engine::InputSystem& input = platform.Input();
  // Over the button (stage 530,525 is screen 530,1395).
  input.Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Began, {530, 1395}));
  // Press and release go into separate frames, and the click is checked only after the second.
  eng.Step(0.02f);
  input.Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Ended, {530, 1395}));
  eng.Step(0.02f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(g->downs, 0);
  // Off every UI object: the scene's collider gets it.
  input.Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Began, {900, 100}));
  eng.Step(0.02f);
  input.Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Ended, {900, 100}));
  eng.Step(0.02f);
  EXPECT_EQ(g->downs, 1);
  EXPECT_EQ(clicks, 1);
  // Works without a Step in between: the count is already 2 on the next line.
  EXPECT_TRUE(input.ClickUi("Main/Card/Btn"));
  EXPECT_EQ(clicks, 2);
  engine::LogCapture log;
  EXPECT_FALSE(input.ClickUi("Main/Card/Nothing"));
  EXPECT_TRUE(log.Contains("UI object not found: 'Main/Card/Nothing'"));

  // Scripted clicks reach the same button.
  engine::InputScriptPlayer player(eng, input, engine::InputScript::Parse("0 click-ui Main/Card/Btn\n", "s.txt"));
  // The entry is due at time 0, so a single frame is enough to run it.
  eng.Step(0.02f);
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiRouting, ScriptedTapOnAnObjectBehindUiSaysWhatTookIt) {
  engine::Engine eng;
  engine::PlatformServices platform(eng);
  MakeMain();
  auto* camNode = eng.CreateNode("Main Camera");
  camNode->SetTag("MainCamera");
  camNode->SetPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<engine::Camera>();
  // One building behind the card's button (screen 530,1395), one where no UI is (screen 900,100).
  auto place = [&](const char* name, engine::Vector2 screen) {
    auto* n = eng.CreateNode(name);
    // Casts the pixel into the scene and puts the node 10 units along that ray, so a tap on the
    // node comes back to the same pixel. The camera must have its position before this runs.
    n->SetPosition(cam->ScreenPointToRay({screen.x, screen.y, 0}).GetPoint(10));
    // Kept tiny so that a tap aimed at one building cannot hit the other.
    n->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    return n->AddComponent<Ground>();
  };
  Ground* hidden = place("Hidden", {530, 1395});
  Ground* open = place("Open", {900, 100});
  engine::LogCapture log;
  engine::InputScriptPlayer player(eng, platform.Input(),
                                   engine::InputScript::Parse("0 tap-object Hidden\n0.1 tap-object Open\n", "s.txt"));
  // 15 frames of 0.02 s make 0.3 s, which leaves the second tap, due at 0.1 s, time for its press
  // and release.
  for (int i = 0; i < 15; ++i) eng.Step(0.02f);
  EXPECT_EQ(hidden->downs, 0);
  EXPECT_EQ(open->downs, 1);
  // Only the tap on Hidden may be reported; the one on Open reaches its target and stays silent.
  EXPECT_EQ(log.Count("lands on the UI object"), 1u);
  EXPECT_TRUE(log.Contains("s.txt:1: the tap on 'Hidden' at (530, 1395) lands on the UI object 'Stage/GRoot/Main/Card/Btn/title'"))
      << "the path is one click-ui takes";
}
