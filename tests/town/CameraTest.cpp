// The town camera rig: the zoom it takes at the first enable, the zoom range ends, the pinch on the UI
// root and the bounds of the look-at centre; the switch between the town and the headquarters.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/SceneHelper.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/StageEngine.h"
#include "tests/ui/UiFixture.h"
#include "town/EasyCamera.h"
#include "town/SceneSwitcherController.h"

namespace {

using engine::Vector3;

class CameraTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    fgui::StageRunner::Ensure();
    engine::Node* n = engine.CreateNode("Main Camera");
    n->SetPosition({0, 40, -60});
    n->SetEulerAngles({30, 0, 0});
    cam = n->AddComponent<engine::Camera>();
    input = n->AddComponent<EasyInput>();
    rig = n->AddComponent<EasyCamera>();
    // Lets the field of view follow the zoom as well; set before the first frame, after which the
    // tests expect 60.
    rig->EnableRangeFov = true;
    engine.Step(0.02f);
  }

  engine::Engine engine;
  engine::Camera* cam = nullptr;
  EasyInput* input = nullptr;
  EasyCamera* rig = nullptr;
};

// The distance runs from 30 to 100 and the pitch from 30 to 60 degrees, so the middle is 65 and
// 45.
TEST_F(CameraTest, FirstEnableShowsTheMiddleOfTheZoomRangeAtOnce) {
  EXPECT_FLOAT_EQ(rig->lastdistanceFromTarget, 65);
  EXPECT_FLOAT_EQ(rig->lasteulerAngles.x, 45);
  EXPECT_FLOAT_EQ(rig->fovTarget, 60);
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 60);
  EXPECT_FLOAT_EQ(rig->GetViewScale(), 0.5f);
  EXPECT_FALSE(rig->bRestCamera);
  // Despite its name, this vector points from the camera to the centre, so subtracting it gives
  // the camera's place: at a pitch of 45 degrees, 65 * sin 45, about 46 units above the centre.
  Vector3 back = engine::Quaternion::Euler(rig->lasteulerAngles) * Vector3::Forward() * 65.f;
  Vector3 expected = rig->dummyCenterPos - back;
  EXPECT_NEAR(cam->GetNode()->Position().y, expected.y, 1e-3);
  EXPECT_NEAR(cam->GetNode()->Position().z, expected.z, 1e-3);
}

// Both inputs overshoot on purpose. The scale stops at 2 for the nearest view and at 0 for the
// farthest, while GetViewScale runs the other way and is 1 at the farthest.
TEST_F(CameraTest, PinchStopsAtBothEndsOfTheZoomRange) {
  rig->OnZoomChanged(5);
  EXPECT_FLOAT_EQ(rig->curScale, 2);
  EXPECT_FLOAT_EQ(rig->lastdistanceFromTarget, 30);
  EXPECT_FLOAT_EQ(rig->lasteulerAngles.x, 30);
  EXPECT_FLOAT_EQ(rig->fovTarget, 30);
  rig->OnZoomChanged(-10);
  EXPECT_FLOAT_EQ(rig->curScale, 0);
  EXPECT_FLOAT_EQ(rig->lastdistanceFromTarget, 100);
  EXPECT_FLOAT_EQ(rig->lasteulerAngles.x, 60);
  EXPECT_FLOAT_EQ(rig->GetViewScale(), 1);
}

TEST_F(CameraTest, SpreadingTwoFingersOnTheUiRootBringsTheCameraCloser) {
  // Starts at -1, so the 0 expected below proves that the begin event was raised.
  float began = -1;
  input->OnZoomBeginEvent.Subscribe([&](float v) { began = v; });
  fgui::Stage& st = fgui::Stage::inst();
  st.TouchBegin(0, {400, 960});
  st.TouchBegin(1, {600, 960});
  st.TouchMove(1, {700, 960});  // the finger distance grows by half
  EXPECT_EQ(began, 0);
  // The fingers go from 200 to 300 apart, a ratio of 1.5, which takes the scale from 1 to 1.5.
  EXPECT_NEAR(rig->curScale, 1.5f, 1e-4);
  EXPECT_LT(rig->lastdistanceFromTarget, 65);
  st.TouchEnd(1, {700, 960});
  st.TouchEnd(0, {400, 960});
}

TEST_F(CameraTest, PanKeepsTheCentreInsideTheBoundsCorrectedForThePitch) {
  rig->SetAngle(30, false);
  rig->SetDistance(30, false);
  // The bounds in z shrink with the camera's horizontal distance from the centre: 30 / tan 30 is
  // about 51.96, and 60 - 51.96 leaves 8.04. So z stays between about -101.96 and 191.96, while x
  // keeps its plain bounds of -125 and 60.
  const float margin = 60 - 30 / std::tan(30 * 3.14159265f / 180);  // about 8.04
  rig->OnPaning(1000, -1000);
  EXPECT_FLOAT_EQ(rig->dummyCenterPos.x, 60);
  EXPECT_NEAR(rig->dummyCenterPos.z, 200 - margin, 1e-3);
  rig->OnPaning(-1000, 1000);
  EXPECT_FLOAT_EQ(rig->dummyCenterPos.x, -125);
  EXPECT_NEAR(rig->dummyCenterPos.z, -110 + margin, 1e-3);
}

}  // namespace

namespace {

// The town and headquarters switch on the real main-screen views.

class SwitcherTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::filesystem::path dir = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane";
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      std::string p = f.path().string();
      const std::string suffix = "_fui.bytes";
      // AddPackage takes the path without this suffix, so ".../Top_fui.bytes" is loaded as
      // ".../Top". The length is checked first because the unsigned subtraction would wrap for a
      // shorter path.
      if (p.size() > suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) {
        ASSERT_TRUE(fgui::UIPackage::AddPackage(p.substr(0, p.size() - suffix.size()))) << p;
      }
    }
  }
  void TearDown() override {
    // The flag is static and the test leaves it false; the next test would otherwise start at the
    // headquarters.
    SceneHelper::ProgressManager::toTown = true;
    UiTest::TearDown();
  }
  engine::Engine engine;
};

TEST_F(SwitcherTest, TownButtonWhileTheTownIsShownHidesAndShowsTheTopBarAtOnceAndTheSwitchGoesBehind) {
  auto parent = std::make_shared<fgui::GComponent>();
  // A filler child puts the switch at index 1, so finding it at index 0 later shows that the
  // controller moved it behind.
  parent->AddChild(std::make_shared<fgui::GComponent>());
  auto sw = MainPage::UI_Switch::CreateInstance();
  parent->AddChild(sw->view);
  auto top = Top::UI_TopNav::CreateInstance();
  SceneSwitcherController controller(sw, top);
  EXPECT_EQ(parent->GetChildIndex(sw->view), 0);
  top->view->SetVisible(true);
  ASSERT_TRUE(SceneHelper::ProgressManager::toTown);
  fgui::Cast<fgui::GButton>(sw->m_BtnTown->view)->FireClick();
  EXPECT_TRUE(top->view->visible());
  // Asking for the headquarters starts the cloud transition: the bar stays hidden until it ends.
  fgui::Cast<fgui::GButton>(sw->m_BtnCompany->view)->FireClick();
  // No frame runs after the click, so this is the state at the very start of the transition.
  EXPECT_FALSE(top->view->visible());
  EXPECT_FALSE(SceneHelper::ProgressManager::toTown);
}

}  // namespace

namespace {
// The rig listens to the input on its node: whichever of the two goes first, nothing is left
// listening to a dead rig.
TEST_F(CameraTest, TheRigStopsListeningWhenEitherItOrTheInputGoes) {
  EXPECT_EQ(input->OnPaningEvent.Count(), 1u);
  engine.DestroyImmediate(rig);
  EXPECT_TRUE(input->OnPaningEvent.Empty());
  EXPECT_TRUE(input->OnZoomChangedEvent.Empty());
  EXPECT_TRUE(input->OnZoomBeginEvent.Empty());
  // A subscription left behind would call into the destroyed rig here.
  input->OnPaningEvent.Raise(10.0f, 10.0f);
  input->OnZoomChangedEvent.Raise(1.0f);
  input->OnZoomBeginEvent.Raise(1.0f);

  EasyCamera* again = cam->GetNode()->AddComponent<EasyCamera>();
  engine.Step(0.02f);
  EXPECT_EQ(input->OnPaningEvent.Count(), 1u);
  // Now the reverse order: the input goes first, so the rig must not reach for it when it is
  // destroyed. The last frame runs with both gone.
  engine.DestroyImmediate(input);
  engine.DestroyImmediate(again);  // its input went first
  engine.Step(0.02f);
}
}  // namespace
