// The towns' cloud cover as shipped: every town's plane holds one mask per area after the first,
// starts with cloud over every area but the first, and opening a region clears exactly its area.
// The crowd figures load with their clips and shadows.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/SceneConfig.h"
#include "foundation/SceneEvent.h"
#include "platform/animation/Animator.h"
#include "platform/components/Renderers.h"
#include "tests/town/SceneNavWorld.h"
#include "town/CloudMask.h"
#include "town/GroupAnim.h"

namespace {

using scenenav::LoadedScene;

// The live mask's value over a world point, as the plane's texture coordinates read it.
int MaskOver(const CloudMask& cloud, engine::Vector3 world) {
  const engine::Vector3 local = cloud.GetNode()->InverseTransformPoint(world);
  return static_cast<int>(std::lround(cloud.maskMap->Sample(local.x + 0.5f, local.z + 0.5f)));
}

TEST(TownClouds, EveryUnbuiltAreaStartsUnderCloudAndItsRegionClearsIt) {
  engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    s.engine.Step(LoadedScene::kFrame);  // the first frame binds the mask
    auto clouds = s.engine.FindObjectsOfType<CloudMask>();
    ASSERT_EQ(clouds.size(), 1u);
    CloudMask& cloud = *clouds.front();
    ASSERT_TRUE(cloud.CheckParas());
    EXPECT_EQ(cloud.maskMap->Width(), 256);
    EXPECT_EQ(cloud.cloudMat->GetTextureImage("_Maskmap"), cloud.maskMap);
    EXPECT_TRUE(cloud.GetNode()->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_EQ(cloud.GetNode()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), cloud.cloudMat);

    const std::size_t areas = s.engine.Find("区域1Tree")->Parent()->ChildCount();
    ASSERT_EQ(cloud.areaMasks.size(), areas - 1);
    auto branch = [&](std::size_t i) { return s.engine.Find("区域" + std::to_string(i))->Position(); };
    EXPECT_EQ(MaskOver(cloud, branch(1)), 0);
    for (std::size_t i = 2; i <= areas; ++i) EXPECT_EQ(MaskOver(cloud, branch(i)), 255) << i;

    ASSERT_TRUE(cloud.SetAreaVisible(static_cast<int>(areas) - 2));  // the last area
    s.engine.Step(LoadedScene::kFrame);
    EXPECT_EQ(MaskOver(cloud, branch(areas)), 0);
    for (std::size_t i = 2; i < areas; ++i) EXPECT_EQ(MaskOver(cloud, branch(i)), 255) << i;
    cloud.RecoverMask();
    EXPECT_EQ(MaskOver(cloud, branch(areas)), 255);
  }
}

TEST(TownClouds, TheCrowdGetsItsClipsAndShadowsOnceTheLevelIsIn) {
  engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
  LoadedScene s("shipin");
  ASSERT_TRUE(s.Loaded()) << s.Error();
  auto crowds = s.engine.FindObjectsOfType<GroupAnim>();
  ASSERT_EQ(crowds.size(), 1u);
  GroupAnim& crowd = *crowds.front();
  SceneEvent::PostFiniSceneLoadEvent("shipin");
  s.engine.Step(LoadedScene::kFrame);
  const auto figures = crowd.Figures();
  ASSERT_FALSE(figures.empty());
  EXPECT_EQ(crowd.shadows.size(), figures.size());
  EXPECT_EQ(crowd.clipName, "CrowdStand");
  int animated = 0;
  for (engine::Node* f : figures)
    if (auto* a = f->GetComponent<engine::Animator>()) {
      ++animated;
      ASSERT_TRUE(a->CurrentClip());
      EXPECT_NE(a->CurrentClip()->name, "CrowdStand") << f->Name();
    }
  EXPECT_GT(animated, 0);
  EXPECT_LT(animated, static_cast<int>(figures.size()));  // one figure keeps still, shadow only
}

}  // namespace
