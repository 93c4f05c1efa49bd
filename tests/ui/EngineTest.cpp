/*
 * Runs the UI inside a live engine and checks that the two stay joined. UI objects get scene nodes
 * named after their package items, and adding, reordering, scaling and disposing on the UI side
 * shows in the scene, while scaling or destroying a node shows in the UI. Touches, mouse clicks
 * and clicks by path lead to the same handlers, and transitions follow scaled game time. Several
 * effects, such as destruction and hit tests after scaling a node, are settled by the next Step,
 * so the order of steps and checks matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "UiFixture.h"

using namespace fgui;

namespace uitest {

class InEngine : public UiTest {};

TEST_F(InEngine, TransitionsAndPageChangesRunOnTheGameClock) {
  engine::Engine eng;
  auto main = MakeMain();
  auto t = main->GetTransition("t_open");
  int done = 0;
  main->GetController("c1")->SetSelectedPage("b");
  // The page change has already started t_open; this call replaces that play, so the 0.5 s count
  // starts here.
  t->Play([&] { ++done; });
  // 24 frames of 0.02 make 0.48 s, just under the length of 0.5.
  for (int i = 0; i < 24; ++i) eng.Step(0.02f);
  EXPECT_EQ(done, 0);
  eng.SetTimeScale(0);  // paused game time holds the transition
  // A full second of frames at time scale 0 must add nothing, or the transition would end here.
  for (int i = 0; i < 50; ++i) eng.Step(0.02f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(t->playing());
  eng.SetTimeScale(1);
  // Two more frames bring game time to 0.52 s, which completes the play and runs the callback
  // once.
  for (int i = 0; i < 2; ++i) eng.Step(0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->playing());
}

TEST_F(InEngine, UiObjectsAreSceneObjectsNamedAfterTheirItems) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("FUI_Main", "Main", 2, FitScreen::FitSize);
  auto ui = panel->ui();
  EXPECT_FLOAT_EQ(ui->width(), 1080);

  // Path elements are item names: the member "windowframe" is a "Card", "BtnOk" a "Btn".
  auto* node = eng.Find("FUI_Main/Main/Card/Btn");
  ASSERT_TRUE(node);
  auto btn = ui->GetChild("windowframe")->asCom()->GetChild("BtnOk");
  EXPECT_EQ(DisplayObjectInfo::ToGObject(node), btn);
  EXPECT_EQ(btn->displayObject()->node(), node);
  EXPECT_EQ(panel->GetNode()->Find("Main/Card/Btn"), node);

  int clicks = 0;
  btn->onClick.Add([&] { ++clicks; });
  EXPECT_TRUE(ClickByPath("FUI_Main/Main/Card/Btn"));
  EXPECT_EQ(clicks, 1);
  // A path that matches no object returns false instead of failing, so callers can probe for a
  // window.
  EXPECT_FALSE(ClickByPath("FUI_Main/Main/Nothing"));

  // Scaling the scene object scales the UI object (the game shrinks "SignedCard" this way).
  // Hit tests see it from the next frame on.
  eng.Find("Card")->SetLocalScale({0.01f, 0.01f, 1});
  // The new scale can be read from the UI object at once, while the hit test below needs a frame
  // first.
  EXPECT_FLOAT_EQ(ui->GetChild("windowframe")->scaleX(), 0.01f);
  eng.Step(0.02f);
  EXPECT_EQ(Stage::inst().HitTest({530, 525}), nullptr);
  eng.Find("Card")->SetLocalScale({1, 1, 1});  // and back to full size
  eng.Step(0.02f);
  // The hit is the innermost object, the button's title, and not the button itself.
  EXPECT_EQ(Stage::inst().HitTest({530, 525}), btn->asCom()->GetChild("title"));
  ui->GetChild("windowframe")->SetScale(1, 1);
  EXPECT_FLOAT_EQ(eng.Find("Card")->LocalScale().x, 1.f);
}

// A loader's component is a scene object below the loader, named after its item, and clickable by path.
TEST_F(InEngine, ALoadersComponentIsFoundBelowTheLoader) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("FUI_Main", "Main", 2);
  auto loader = std::make_shared<GLoader>();
  // The loader has no package item, so its path element is the name given here. The component it
  // loads goes by its item name.
  loader->SetName("slot");
  panel->ui()->AddChild(loader);
  loader->SetUrl("ui://Fix/Btn");
  ASSERT_TRUE(loader->component());
  int clicks = 0;
  loader->component()->onClick.Add([&] { ++clicks; });
  EXPECT_TRUE(ClickByPath("Main/slot/Btn"));
  EXPECT_EQ(clicks, 1);
  loader->SetUrl("ui://Fix/Card");  // the old component's object goes with it
  EXPECT_FALSE(ClickByPath("Main/slot/Btn"));
  EXPECT_TRUE(eng.Find("Main/slot/Card"));
}

TEST_F(InEngine, SceneObjectsFollowAddRemoveOrderAndDispose) {
  engine::Engine eng;
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("FUI_Main", "Main", 2);
  auto ui = panel->ui();
  auto card = UIPackage::CreateObject("Fix", "Card");
  // Changing the UI name does not rename the scene node, which is still found as "Card" further
  // down.
  card->SetName("extra");
  // Index 0 puts it ahead of "windowframe", whose node is also called "Card". Sibling order
  // follows the UI order.
  ui->AddChildAt(card, 0);
  auto* cardNode = card->displayObject()->node();
  ASSERT_TRUE(cardNode);
  EXPECT_EQ(cardNode->Parent(), ui->displayObject()->node());
  EXPECT_EQ(cardNode->SiblingIndex(), 0);
  // An index past the end is clamped to the last place.
  ui->SetChildIndex(card, 99);
  EXPECT_EQ(cardNode->SiblingIndex(), ui->numChildren() - 1);

  ui->RemoveChild(card);
  // With the added card detached, the same path must lead to the remaining node of that name.
  EXPECT_EQ(eng.Find("FUI_Main/Main/Card"), ui->GetChild("windowframe")->displayObject()->node());
  EXPECT_FALSE(cardNode->ActiveSelf());  // out of name lookups while detached
  // Adding it to another parent brings the same node back into lookups, now under GRoot.
  GRoot::inst()->AddChild(card);
  EXPECT_EQ(eng.Find("Stage/GRoot/Card"), cardNode);

  // Unlike the raw pointer, this Ref can be tested after the node is destroyed.
  engine::Ref<engine::Node> ref = cardNode;
  // The node is gone after the next frame, but the card object lives on through its shared pointer
  // and then reports a null node.
  card->Dispose();
  eng.Step(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(card->displayObject()->node(), nullptr);
}

TEST_F(InEngine, DestroyingThePanelObjectDisposesItsUi) {
  // Held by pointer so that the engine can be ended in the middle of the test, while UI objects
  // still exist.
  auto eng = std::make_unique<engine::Engine>();
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("Popup", "Card", 3);
  auto ui = panel->ui();
  // The panel's UI is checked after a Step, which carries out the destruction. The ui pointer
  // keeps the object readable so that its disposed state can be asked for.
  engine::Destroy(panel->GetNode());
  eng->Step(0.02f);
  EXPECT_TRUE(ui->IsDisposed());
  EXPECT_EQ(Stage::inst().HitTest({5, 5}), nullptr);
  // UI objects outlive the engine as plain objects.
  auto card = UIPackage::CreateObject("Fix", "Card");
  GRoot::inst()->AddChild(card);
  // The card loses its node with the engine but must not keep a dangling pointer to it. Scaling it
  // afterwards works on the UI object alone.
  eng.reset();
  EXPECT_EQ(card->displayObject()->node(), nullptr);
  card->SetScale(2, 2);
  EXPECT_FLOAT_EQ(card->scaleX(), 2);
  card->Dispose();
}

}  // namespace uitest

namespace uitest {

TEST_F(InEngine, InputReachesTheUiFirstAndClicksByPath) {
  engine::Engine eng;
  engine::InputSystem input(eng);
  UIPackage::AddPackage(FixtureDesc(), "Fix");
  auto* panel = MakePanel("FUI_Main", "Main", 2);
  auto btn = panel->ui()->GetChild("windowframe")->asCom()->GetChild("BtnOk");
  int clicks = 0;
  btn->onClick.Add([&] { ++clicks; });
  // Screen points have their origin at the bottom left.
  input.Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Began, {530, 1920 - 525}));
  // Press and release are handled in different frames, and the touch must count as on the UI in
  // between, so the scene can leave it alone.
  eng.Step(0.02f);
  EXPECT_TRUE(Stage::inst().isTouchOnUI());
  input.Enqueue(engine::InputEvent::MakeTouch(0, engine::TouchPhase::Ended, {530, 1920 - 525}));
  eng.Step(0.02f);
  EXPECT_EQ(clicks, 1);
  // Both mouse events are queued before any frame runs. The click is checked after two frames, and
  // the press must not be lost or counted twice.
  input.Enqueue(engine::InputEvent::MakeMouseButton(0, true, {530, 1920 - 525}));
  input.Enqueue(engine::InputEvent::MakeMouseButton(0, false, {530, 1920 - 525}));
  eng.Step(0.02f);
  eng.Step(0.02f);
  EXPECT_EQ(clicks, 2);
  // Clicking by path reaches the same handler without needing a screen point.
  EXPECT_TRUE(input.ClickUi("FUI_Main/Main/Card/Btn"));
  EXPECT_EQ(clicks, 3);
  engine::LogCapture cap;
  EXPECT_FALSE(input.ClickUi("FUI_Main/Main/Nope"));
}

TEST_F(InEngine, UiCamerasAreMadeOnce) {
  engine::Engine eng;
  const int fui = engine::Layers::NameToLayer("FUI"), tfui = engine::Layers::NameToLayer("TFUI");
  StageCamera::CheckMainCamera();
  // The second call must find the existing camera; a duplicate would make the count below 2.
  StageCamera::CheckMainCamera();
  int stageCameras = 0;
  eng.ForEachNode([&](engine::Node* n) { stageCameras += n->Name() == "Stage Camera"; });
  EXPECT_EQ(stageCameras, 1);
  auto* main = StageCamera::main();
  ASSERT_TRUE(main);
  EXPECT_EQ(main->GetNode()->Name(), "Stage Camera");
  // Each camera sees its own layer and not the other's, so no UI is drawn twice. Depth 3 puts the
  // top camera after the stage camera at 2.
  EXPECT_TRUE(main->SeesLayer(fui));
  EXPECT_FALSE(main->SeesLayer(tfui));
  EXPECT_FLOAT_EQ(main->Depth(), 2);
  EXPECT_EQ(main->ClearFlags(), engine::CameraClearFlags::Depth);
  EXPECT_FLOAT_EQ(main->NearClipPlane(), -30);

  auto* top = StageCamera::CheckTopCamera("TopCamera", "TFUI", 3, engine::CameraClearFlags::Depth);
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->SeesLayer(tfui));
  EXPECT_FALSE(top->SeesLayer(fui));
  EXPECT_FLOAT_EQ(top->Depth(), 3);
  EXPECT_EQ(StageCamera::main(), main);  // the extra camera does not take over
  // Asking again for a camera that exists returns null, not the existing one, so the caller must
  // keep the pointer from the first call.
  EXPECT_EQ(StageCamera::CheckTopCamera("TopCamera", "TFUI", 3, engine::CameraClearFlags::Depth), nullptr);
}

}  // namespace uitest

namespace uitest {

TEST_F(InEngine, WorldSpacePanelIsHitWhereTheCameraSeesIt) {
  engine::Engine eng;
  auto* camNode = engine::Node::Create("Main Camera");
  camNode->SetTag("MainCamera");
  camNode->SetPosition({0, 0, -10});
  camNode->AddComponent<engine::Camera>();
  UIPackage::AddPackage(FixtureDesc(), "Fix");

  auto* bubbleNode = engine::Node::Create("Rider");
  bubbleNode->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 UI pixels to a world unit
  auto* panel = bubbleNode->AddComponent<UIPanel>();
  // The names, render mode and sorting order are set before CreateUI, which makes the card from
  // them.
  panel->packageName = "Fix";
  panel->componentName = "Card";
  panel->renderMode = RenderMode::WorldSpace;
  panel->SetSortingOrder(1);
  panel->CreateUI();
  auto bg = panel->ui()->GetChild("bg");
  // Projects a world point through the camera and flips y, because screen points count from the
  // bottom and stage points from the top of the 1920-pixel height.
  auto stageAt = [&](engine::Vector3 world) {
    auto s = camNode->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
    return Vec2{s.x, 1920 - s.y};
  };
  // UI y runs down the object's y axis: the card covers world x 0..2, y 0..-1.
  EXPECT_EQ(Stage::inst().HitTest(stageAt({1.5f, -0.8f, 0})), bg);
  EXPECT_EQ(Stage::inst().HitTest(stageAt({-1.5f, -0.8f, 0})), nullptr);
  // Mirroring moves the card from world x 0..2 to -2..0, so the two test points swap their
  // results.
  panel->ui()->SetScale(-1, 1);  // mirrored on X, as the town's bubbles are
  EXPECT_EQ(Stage::inst().HitTest(stageAt({1.5f, -0.8f, 0})), nullptr);
  EXPECT_EQ(Stage::inst().HitTest(stageAt({-1.5f, -0.8f, 0})), bg);
  // An inactive owner takes the panel out of hit tests at once, with no frame in between.
  bubbleNode->SetActive(false);
  EXPECT_EQ(Stage::inst().HitTest(stageAt({-1.5f, -0.8f, 0})), nullptr);
}

}  // namespace uitest
