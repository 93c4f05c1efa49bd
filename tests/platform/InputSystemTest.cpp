/*
 * Feeds events into an input system and checks what reaches colliders, UI hooks and the polled
 * touch, mouse and key state. Events are only queued when they are enqueued; the next engine step
 * applies them, so a test has to call Step before it looks at the outcome. The fixture places a
 * box in front of a camera so that the screen centre hits it and the corner misses it.
 * Script-driven input goes through the same input system, and picking depends on the cameras and
 * colliders alive at that moment.
 */
#include <gtest/gtest.h>

#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerHandler.h"
#include "platform/input/Screen.h"

using namespace engine;

namespace {

class Tappable : public Component, public PointerHandler {
public:
  // Optional list shared with a UI hook, so the order between the UI and the handlers can be
  // checked.
  std::vector<std::string>* journal = nullptr;
  std::vector<std::string> calls;
  void OnMouseDown() override { Note("down"); }
  void OnMouseDrag() override { Note("drag"); }
  void OnMouseUp() override { Note("up"); }
  void OnMouseUpAsButton() override { Note("button"); }

private:
  void Note(const std::string& what) {
    calls.push_back(what);
    if (journal) journal->push_back(GetNode()->Name() + ":" + what);
  }
};

class InputTest : public ::testing::Test {
protected:
  // The screen size is static state and the projected points depend on it. The camera at z = -10
  // looks along +z at a box two units wide at the origin, which therefore covers the centre (540,
  // 960).
  InputTest() : input(engine) {
    Screen::SetSize(1080, 1920);
    Node* camNode = engine.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -10});
    camera = camNode->AddComponent<Camera>();
    box = engine.CreateNode("Box");
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    tap = box->AddComponent<Tappable>();
  }
  void Step() { engine.Step(0.02f); }
  // Within the fixture this name hides the Touch type. It queues the event and leaves the state
  // unchanged until Step.
  void Touch(TouchPhase phase, Vector2 at, int finger = 0) {
    input.Enqueue(InputEvent::MakeTouch(finger, phase, at));
  }

  // Declared before the input system, which is built from it and must be destroyed first.
  Engine engine;
  InputSystem input;
  Camera* camera = nullptr;
  Node* box = nullptr;
  Tappable* tap = nullptr;
  const Vector2 centre{540, 960};
  const Vector2 corner{10, 10};
};

}  // namespace

TEST_F(InputTest, CameraProjectsAndCastsConsistentlyWithOriginBottomLeft) {
  // The z of a screen point is the depth in front of the camera, here the 10 units from z = -10 to
  // the origin.
  EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}), Vector3(540, 960, 10));
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, 960.0f);  // up on screen is up in the world
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 540.0f);
  camera->GetNode()->SetRotation(Quaternion::Euler(30, 20, 0));
  for (bool ortho : {false, true}) {
    camera->SetOrthographic(ortho);
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 8), Vector3(0, -3, 20)}) {
      Vector3 s = camera->WorldToScreenPoint(p);
      Ray r = camera->ScreenPointToRay(s);
      // Taking away the part along the ray leaves the distance from the point to the ray. It must
      // be almost zero, and a positive length along the ray means the point is in front of the
      // origin.
      Vector3 toP = p - r.origin;
      float along = Vector3::Dot(toP, r.direction);
      EXPECT_LT((toP - r.direction * along).Magnitude(), 1e-3f) << ortho;
      EXPECT_GT(along, 0.0f);
    }
  }
}

TEST_F(InputTest, TapOnAColliderReachesItsPointerHandlers) {
  Touch(TouchPhase::Began, centre);
  Step();
  EXPECT_EQ(tap->calls, (std::vector<std::string>{"down"}));
  // A frame without an event still counts as holding, and holding is what sends the drag.
  Step();  // held without an event
  Touch(TouchPhase::Ended, centre);
  Step();
  EXPECT_EQ(tap->calls, (std::vector<std::string>{"down", "drag", "up", "button"}));

  tap->calls.clear();
  Touch(TouchPhase::Began, centre);
  Step();
  // The object that was pressed gets the release wherever it happens, but the button call needs
  // the release to be over that object as well.
  Touch(TouchPhase::Ended, corner);  // released elsewhere: not a button press
  Step();
  EXPECT_EQ(tap->calls, (std::vector<std::string>{"down", "up"}));

  tap->calls.clear();
  // A press that misses the box captures nothing, so letting go over it later sends no call at
  // all.
  Touch(TouchPhase::Began, corner);  // began elsewhere
  Step();
  Touch(TouchPhase::Ended, centre);
  Step();
  EXPECT_TRUE(tap->calls.empty());
}

TEST_F(InputTest, MouseButtonPressesReachHandlersToo) {
  input.Enqueue(InputEvent::MakeMouseButton(0, true, centre));
  Step();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.Enqueue(InputEvent::MakeMouseButton(0, false, centre));
  Step();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // There is no drag, because the release comes in the frame right after the press.
  EXPECT_EQ(tap->calls, (std::vector<std::string>{"down", "up", "button"}));
}

TEST_F(InputTest, UiSeesEventsFirstAndMayConsumeThem) {
  std::vector<std::string> journal;
  tap->journal = &journal;
  bool consume = true;
  // Returning true consumes the event, so the box hears nothing of the first tap. With false, the
  // journal shows the UI first and then the box.
  input.SetUiHooks({[&](const InputEvent& e) {
                      journal.push_back(e.touch.phase == TouchPhase::Began ? "ui:began" : "ui:other");
                      return consume;
                    },
                    nullptr});
  Touch(TouchPhase::Began, centre);
  Step();
  Touch(TouchPhase::Ended, centre);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"ui:began", "ui:other"}));
  consume = false;
  journal.clear();
  Touch(TouchPhase::Began, centre);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"ui:began", "Box:down"}));
}

TEST_F(InputTest, TouchStateFollowsThePhasesFrameByFrame) {
  Touch(TouchPhase::Began, {100, 100});
  Touch(TouchPhase::Ended, {100, 100});  // same frame: waits for the next
  Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // The touch also drives mouse button 0 and the mouse position.
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), Vector2(100, 100));
  // Applies the Ended that was held back. The touch stays listed for this one frame, so callers
  // can see it end, and is gone after the next step.
  Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(input.TouchCount(), 0);

  Touch(TouchPhase::Began, {100, 100});
  Step();
  // A second step without events turns Began into Stationary, while the button still counts as
  // held.
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(input.GetMouseButton(0));
  Touch(TouchPhase::Moved, {130, 90});
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The change since the last position: 130 - 100 = 30 and 90 - 100 = -10.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(30, -10));
  EXPECT_EQ(Input::TouchCount(), 1);  // the static view reads the current system

  EXPECT_FALSE(Input::AnyKeyDown());
  input.Enqueue(InputEvent::MakeKey("Escape", true));
  Step();
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_TRUE(input.GetKey("Escape"));
  Step();
  EXPECT_FALSE(input.GetKeyDown("Escape"));
  EXPECT_FALSE(Input::AnyKeyDown());  // held, but down only in the frame it went down
  EXPECT_TRUE(input.GetKey("Escape"));
}

TEST_F(InputTest, PickingHonoursCullingMaskAndCameraDepth) {
  camera->SetCullingMask(1 << 5);  // only "UI": the box is not seen
  RaycastHit hit;
  EXPECT_FALSE(InputSystem::PickCollider(centre, hit));
  // A deeper camera that sees the default layer finds it.
  Node* other = engine.CreateNode("Other");
  other->SetPosition({0, 0, -20});
  other->AddComponent<Camera>()->SetDepth(5);
  ASSERT_TRUE(InputSystem::PickCollider(centre, hit));
  EXPECT_EQ(hit.collider->GetNode(), box);
  // The near face of the box is at z = -1, which is 19 from the camera at z = -20. The ray starts
  // 0.3 ahead of the camera, so the distance is 18.7.
  EXPECT_NEAR(hit.distance, 19.0f - 0.3f, 1e-3f);
  // Nearest of two along the ray.
  Node* front = engine.CreateNode("Front");
  // Lies between the camera and the box, so it wins while it is active; once inactive it no longer
  // blocks the box.
  front->SetPosition({0, 0, -5});
  front->AddComponent<SphereCollider>();
  ASSERT_TRUE(InputSystem::PickCollider(centre, hit));
  EXPECT_EQ(hit.collider->GetNode(), front);
  front->SetActive(false);
  ASSERT_TRUE(InputSystem::PickCollider(centre, hit));
  EXPECT_EQ(hit.collider->GetNode(), box);
}

TEST_F(InputTest, ScriptedInputDrivesTapsSwipesPressesKeysAndUiClicks) {
  std::vector<std::string> clicked;
  // The first hook is null, so no UI sees the touches. The second answers whether the path exists,
  // and false makes the player log an error.
  input.SetUiHooks({nullptr, [&](const std::string& path) {
                      clicked.push_back(path);
                      return path == "MainPage/m_Btn";
                    }});
  InputScript script = InputScript::Parse(
      "0.1 tap-object Box\n"
      "0.2 click-ui MainPage/m_Btn\n"
      "0.2 click-ui MainPage/missing\n"
      "0.3 tap-object Nothing\n"
      "0.4 swipe 0 0 100 200 0.1\n"
      "0.6 long-press 20 20 0.1\n"
      "0.8 key Space\n",
      "run.txt");
  ASSERT_TRUE(script.Ok()) << script.error;
  LogCapture log;
  InputScriptPlayer player(engine, input, std::move(script));
  std::vector<std::pair<TouchPhase, Vector2>> swipe;
  bool sawSpace = false;
  // 60 steps of 0.02 cover 1.2 seconds, well past the last command at 0.8.
  for (int i = 0; i < 60; ++i) {
    Step();
    float t = engine.UnscaledTime();
    // The window holds the swipe from 0.4 to 0.5 and leaves out the tap before it and the long
    // press at 0.6.
    if (t > 0.39f && t < 0.56f && input.TouchCount() == 1)
      swipe.emplace_back(input.GetTouch(0).phase, input.GetTouch(0).position);
    // Key down is true for a single frame, so it has to be collected over the loop.
    sawSpace |= input.GetKeyDown("Space");
  }
  EXPECT_TRUE(player.Finished());
  // Only tap-object reaches the box; the swipe and the long press stay near the lower left corner.
  EXPECT_EQ(tap->calls, (std::vector<std::string>{"down", "up", "button"}));
  EXPECT_EQ(clicked, (std::vector<std::string>{"MainPage/m_Btn", "MainPage/missing"}));
  EXPECT_TRUE(log.Contains("Input script run.txt:3: UI object not found: 'MainPage/missing'"));
  EXPECT_TRUE(log.Contains("Input script run.txt:4: no active object 'Nothing'"));
  // A command that finds no target logs its script line and the script carries on, so the later
  // commands still run.
  EXPECT_EQ(log.ErrorCount(), 2u);
  ASSERT_GE(swipe.size(), 3u);
  EXPECT_EQ(swipe.front().first, TouchPhase::Began);
  EXPECT_EQ(swipe.front().second, Vector2(0, 0));
  EXPECT_EQ(swipe[1].first, TouchPhase::Moved);
  EXPECT_EQ(swipe.back().first, TouchPhase::Ended);
  EXPECT_EQ(swipe.back().second, Vector2(100, 200));
  EXPECT_TRUE(sawSpace);
  EXPECT_FALSE(input.GetKey("Space"));
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, DestroyedOrDisabledCamerasAndCollidersLeaveThePicture) {
  RaycastHit hit;
  ASSERT_TRUE(InputSystem::PickCollider(centre, hit));
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(InputSystem::PickCollider(centre, hit));
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  engine.Destroy(box);
  // Destroy waits for the end of a frame, so the collider leaves the list only after this step.
  // DestroyImmediate below needs none.
  engine.Step(0.02f);
  EXPECT_TRUE(Collider::All().empty());
  EXPECT_FALSE(InputSystem::PickCollider(centre, hit));
  ASSERT_EQ(Camera::Main(), camera);
  engine.DestroyImmediate(camera->GetNode());
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_TRUE(Camera::AllCameras().empty());
}

// Removing a system that is not current must leave the current one alone. When the newer one goes,
// the result has to skip the one already destroyed and return to what was current before both.
TEST(InputSystemCurrent, OutOfOrderDestructionLeavesNoDanglingCurrent) {
  Engine e;
  InputSystem* before = InputSystem::Current();
  auto a = std::make_unique<InputSystem>(e);
  auto b = std::make_unique<InputSystem>(e);
  EXPECT_EQ(InputSystem::Current(), b.get());
  a.reset();  // the older one goes first
  EXPECT_EQ(InputSystem::Current(), b.get());
  b.reset();
  EXPECT_EQ(InputSystem::Current(), before);
}
