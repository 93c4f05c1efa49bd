// Every town's camera, as its scene file sets it up: it starts on the first area to build, and its
// pan bounds let the player bring every area, restaurant and residential building to the middle of
// the screen, right after the level starts and after the camera was centred on a building.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BootComponentTypes.h"
#include "foundation/SceneConfig.h"
#include "foundation/SceneHelper.h"
#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/StageEngine.h"
#include "tests/ui/UiFixture.h"
#include "town/EasyCamera.h"

namespace {

using engine::Vector3;

// The scene's boot hand-over is not under test.
class Inert : public engine::Component {};

struct Target {
  std::string name;
  Vector3 position;
};

class TownCameraReach : public uitest::UiTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    fgui::StageRunner::Ensure();
    assets.SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    engine::RegisterPlatformComponents(registry);
    RegisterBootComponentTypes(registry);  // the game's camera rig with the fields scenes set
    registry.Register<Inert>("SceneAdapter");
    loader = std::make_unique<engine::SceneLoader>(engine, assets, registry);
    auto op = loader->LoadSceneAsync(SceneHelper::ScenePath(GetParam()), engine::LoadSceneMode::Single);
    for (int i = 0; i < 50 && !op->IsDone(); ++i) engine.Step(0.02f);
    ASSERT_TRUE(op->IsDone() && !op->Failed()) << op->Error();
    scene = op->GetScene();
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);  // the rig starts and takes its first zoom
    for (engine::Node* root : scene->Roots())
      if (root->Name() == "Main Camera") rig = root->GetComponent<EasyCamera>();
    ASSERT_NE(rig, nullptr);
    ASSERT_FALSE(rig->bRestCamera);
  }

  // Where the view through the rig's centre meets the ground.
  Vector3 ShownGround() const {
    const float pitch = rig->lasteulerAngles.x * 3.14159265f / 180;
    const float yaw = rig->lasteulerAngles.y * 3.14159265f / 180;
    const float reach = rig->dummyCenterPos.y / std::tan(pitch);
    return {rig->dummyCenterPos.x + std::sin(yaw) * reach, 0, rig->dummyCenterPos.z + std::cos(yaw) * reach};
  }

  // Pans once, as the finger would, by the step that brings the shown ground point to `to`.
  void PanTo(Vector3 to) {
    const Vector3 from = ShownGround();
    const float yaw = rig->lasteulerAngles.y * 3.14159265f / 180;
    const float dx = to.x - from.x, dz = to.z - from.z;
    // The pan step is (xSpeed x, 0, -ySpeed y) turned by the yaw.
    const float localX = std::cos(yaw) * dx - std::sin(yaw) * dz;
    const float localZ = std::sin(yaw) * dx + std::cos(yaw) * dz;
    rig->OnPaning(localX / rig->xSpeed, -localZ / rig->ySpeed);
  }

  std::vector<Target> Buildings() const {
    std::vector<Target> out;
    auto add = [&](engine::Node* n) { out.push_back({n->Name(), n->Position()}); };
    for (engine::Node* root : scene->Roots()) {
      if (root->Name() == "公司") add(root);
      if (root->Name() != "城镇") continue;
      for (engine::Node* tree : root->Children()) {
        const std::string area = tree->Name().substr(0, tree->Name().size() - 4);  // "区域{i}Tree"
        if (engine::Node* branch = tree->Find(area)) add(branch);
        if (engine::Node* shops = tree->Find("商店"))
          for (engine::Node* shop : shops->Children()) add(shop);
        if (engine::Node* homes = tree->Find("居民楼"))
          for (engine::Node* group : homes->Children())
            for (engine::Node* home : group->Children()) add(home);
      }
    }
    return out;
  }

  void ExpectEveryBuildingCanBeCentred(const char* state) {
    const std::vector<Target> buildings = Buildings();
    ASSERT_GT(buildings.size(), 20u);
    for (const Target& b : buildings) {
      PanTo(b.position);
      const Vector3 shown = ShownGround();
      EXPECT_NEAR(shown.x, b.position.x, 0.5f) << state << ": " << b.name;
      EXPECT_NEAR(shown.z, b.position.z, 0.5f) << state << ": " << b.name;
    }
  }

  engine::Engine engine;
  engine::Assets assets;
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::SceneLoader> loader;
  engine::Scene* scene = nullptr;
  EasyCamera* rig = nullptr;
};

TEST_P(TownCameraReach, StartsOnTheFirstAreaAndReachesEveryBuilding) {
  engine::Node* first = nullptr;
  for (engine::Node* root : scene->Roots())
    if (root->Name() == "城镇") first = root->Find("区域1Tree/区域1");
  ASSERT_NE(first, nullptr);
  const Vector3 shown = ShownGround();
  EXPECT_NEAR(shown.x, first->Position().x, 0.5f);
  EXPECT_NEAR(shown.z, first->Position().z, 0.5f);
  // The first pan does not throw the view elsewhere: the start lies inside the bounds.
  rig->OnPaning(0, 0);
  EXPECT_NEAR(ShownGround().x, shown.x, 1e-3);
  EXPECT_NEAR(ShownGround().z, shown.z, 1e-3);

  ExpectEveryBuildingCanBeCentred("after the level start");
  // Building, signing and the page's focus centre the camera on a building: the centre is then on
  // the ground, and the view reaches as far.
  rig->SetCenterPos(first->Position(), true);
  ExpectEveryBuildingCanBeCentred("after centring on a building");
}

// A bubble over a building is a world panel turned to the town's bubble rotation, its UI mirrored on
// x: UI point (x, y) lies at the panel's local (-x, -y, 0). Seen through the town's camera at every
// zoom, its rectangle must show as an upright rectangle that reads left to right and top to bottom,
// not a sliver or a slanted band.
TEST_P(TownCameraReach, BubblesFaceTheCameraAtEveryZoom) {
  engine::Node* first = nullptr;
  for (engine::Node* root : scene->Roots())
    if (root->Name() == "城镇") first = root->Find("区域1Tree/区域1");
  ASSERT_NE(first, nullptr);
  engine::Camera* camera = rig->GetNode()->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  engine::Node* bubble = engine.CreateNode("bubble");
  bubble->SetPosition(first->Position() + Vector3{0, 8, 0});
  bubble->SetEulerAngles(SceneConfig::SceneUiRot.at(GetParam()));
  bubble->SetLocalScale(Vector3::One() * 0.04f);
  const float w = 300, h = 150;
  for (float zoom : {0.f, 1.f, 2.f}) {
    SCOPED_TRACE(zoom);
    rig->OnZoomBegin(0);
    rig->OnZoomChanged((zoom - rig->curScale) / rig->powerScale);
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    // Canvas points, origin top left.
    auto at = [&](float x, float y) {
      Vector3 s = camera->WorldToScreenPoint(bubble->TransformPoint(Vector3{-x, -y, 0}));
      EXPECT_GT(s.z, 0.f);
      return Vector3{s.x, camera->PixelHeight() - s.y, 0};
    };
    const Vector3 tl = at(0, 0), tr = at(w, 0), br = at(w, h), bl = at(0, h);
    const float shownW = tr.x - tl.x, shownH = bl.y - tl.y;
    ASSERT_GT(shownW, 1.f) << "the UI's x runs right to left";
    ASSERT_GT(shownH, 1.f) << "the UI's y runs upward";
    EXPECT_NEAR(shownH / shownW, h / w, 0.15f * h / w) << "squashed";
    // Upright: the edges stay level and plumb to within a few per cent of the size.
    EXPECT_NEAR(tr.y, tl.y, 0.03f * shownH);
    EXPECT_NEAR(br.y, bl.y, 0.03f * shownH);
    EXPECT_NEAR(bl.x, tl.x, 0.05f * shownW);
    EXPECT_NEAR(br.x, tr.x, 0.05f * shownW);
  }
}

INSTANTIATE_TEST_SUITE_P(Towns, TownCameraReach,
                         ::testing::Values("shipin", "Sanya", "wulumuqi", "Haerbin", "Shanghai"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
