// Crowd figures: started only once the level is in, one shadow per figure that keeps its world
// rotation, a clip override for figures that have a clip, and no crash without a shadow template
// or with a controller that has no clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/SceneEvent.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "town/GroupAnim.h"

namespace {

engine::ClipPtr Clip(const std::string& name) {
  auto c = std::make_shared<engine::AnimationClip>();
  c->name = name;
  c->length = 1;
  c->loop = true;
  return c;
}

// Without a clip the single state is still valid but has nothing to override. The comma joins both
// assignments into one statement, so clip and length are set together under the if.
engine::ControllerPtr Controller(bool withClip) {
  nlohmann::json doc = {{"states", {{{"name", "Stand"}}}}};
  if (withClip) doc["states"][0]["clip"] = "CrowdStand", doc["states"][0]["length"] = 2.0;
  return engine::AnimatorController::Parse(doc, "Crowd");
}

// Holds an engine and a scene loader over the process-wide asset store. The root is set again
// before each test because one test points it at an empty folder, and the store is cleared
// afterwards because it outlives the fixture.
class GroupAnimTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Assets::Global().SetRoot(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets");
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
  }
  void TearDown() override {
    loader.reset();
    engine::Assets::Global().Clear();
  }
  // Groups "g0".."g2" each holding a figure "f0".."f2", and one empty child that holds no figure.
  GroupAnim* MakeCrowd(engine::ControllerPtr controller) {
    // Groups sit at x = 0, 10 and 20, which the shadow positions are later compared with. The hat
    // below each figure and the empty fourth child are decoys: neither may be counted as a figure.
    engine::Node* root = engine::Node::Create("人群");
    for (int i = 0; i < 3; ++i) {
      engine::Node* g = engine::Node::Create("g" + std::to_string(i));
      g->SetParent(root);
      g->SetPosition({10.0f * i, 0, 5});
      engine::Node* f = engine::Node::Create("f" + std::to_string(i));
      f->SetParent(g, false);
      f->AddComponent<engine::SkinnedMeshRenderer>()->SetMaterials({"Assets/Package/Prefabs/Role/Crowd/Materials/npc"});
      engine::Node::Create("hat")->SetParent(f, false);
    }
    engine::Node::Create("empty")->SetParent(root);
    auto* crowd = root->AddComponent<GroupAnim>();
    crowd->_RuntimeAnimatorController = std::move(controller);
    // Covers the three cases of the clip table: f0 has a clip, f1 is listed with none, and f2 is
    // not listed.
    crowd->_AnimClips = {{"f0", Clip("Wave")}, {"f1", nullptr}};
    return crowd;
  }
  // Posts the event that the crowd waits for, then runs one frame so that the work it sets off is
  // done before the caller checks.
  void LevelLoaded() {
    SceneEvent::PostFiniSceneLoadEvent("shipin");
    engine.Step(0.02f);
  }
  // Valid for i from 0 to 2 only, since child 3 is the empty one and has no child to return.
  engine::Node* Figure(GroupAnim* g, int i) { return g->GetNode()->GetChild(i)->GetChild(0); }

  engine::Engine engine;
  std::unique_ptr<engine::SceneLoader> loader;
};

TEST_F(GroupAnimTest, FiguresWaitForTheLevelThenGetShadowsAndTheirClips) {
  GroupAnim* crowd = MakeCrowd(Controller(true));
  // A frame passes without the event, so the crowd has had its chance to start and must still be
  // disabled and without shadows.
  engine.Step(0.02f);
  EXPECT_FALSE(crowd->Enabled());
  EXPECT_TRUE(crowd->shadows.empty());

  LevelLoaded();
  ASSERT_EQ(crowd->Figures().size(), 3u);
  ASSERT_EQ(crowd->shadows.size(), 3u);
  EXPECT_EQ(crowd->clipName, "CrowdStand");
  for (int i = 0; i < 3; ++i) {
    engine::Node* s = crowd->shadows[i].Get();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Parent(), Figure(crowd, i));
    EXPECT_NEAR(s->Position().x, 10.0f * i, 1e-4);
  }
  // The single field ends up holding the shadow made last, not the first.
  EXPECT_EQ(crowd->shadow.Get(), crowd->shadows.back().Get());
  EXPECT_NEAR(crowd->shadowEulerAngles.x, 90, 1e-3);

  auto* waving = Figure(crowd, 0)->GetComponent<engine::Animator>();
  ASSERT_TRUE(waving);
  ASSERT_TRUE(waving->CurrentClip());
  EXPECT_EQ(waving->CurrentClip()->name, "Wave");
  EXPECT_EQ(waving->CullingMode(), engine::AnimatorCullingMode::CullCompletely);
  EXPECT_FALSE(Figure(crowd, 1)->GetComponent<engine::Animator>());  // listed without a clip
  EXPECT_FALSE(Figure(crowd, 2)->GetComponent<engine::Animator>());  // not listed

  // Turning a group leaves the shadows lying as they were.
  crowd->GetNode()->GetChild(1)->SetEulerAngles({0, 75, 0});
  // The group has just been turned by 75 degrees and its shadow turned with it as a descendant.
  // This frame gives the crowd the chance to set the world rotation back.
  engine.Step(0.02f);
  const engine::Quaternion keep = engine::Quaternion::Euler(crowd->shadowEulerAngles);
  const engine::Quaternion now = crowd->shadows[1].Get()->Rotation();
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared: 1 means equal, whichever sign came out.
  EXPECT_NEAR(std::abs(keep.x * now.x + keep.y * now.y + keep.z * now.z + keep.w * now.w), 1.0f, 1e-4);
}

TEST_F(GroupAnimTest, NoShadowTemplateOrAClipLessControllerMakesNoShadowOrNoOverride) {
  // An empty folder as the asset root means the shadow template cannot be found. It has to be set
  // before the level event, which is when shadows are made.
  const auto empty = std::filesystem::temp_directory_path() / "morvenfold_no_assets";
  std::filesystem::create_directories(empty);
  engine::Assets::Global().SetRoot(empty);
  GroupAnim* crowd = MakeCrowd(Controller(false));
  LevelLoaded();
  EXPECT_TRUE(crowd->shadows.empty());
  EXPECT_FALSE(crowd->shadow.Get());
  EXPECT_EQ(crowd->clipName, "");
  auto* a = Figure(crowd, 0)->GetComponent<engine::Animator>();
  // f0 has a clip in the table, so it still gets an animator; with no clip in the controller to
  // replace, nothing plays.
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->CurrentClip());
  // One more frame runs the per-frame work with an empty shadow list.
  engine.Step(0.02f);
}

TEST_F(GroupAnimTest, ReloadFollowsTheFiguresAndTheToolsClearShadowsAndSpeculars) {
  GroupAnim* crowd = MakeCrowd(nullptr);
  crowd->_AnimClips["gone"] = Clip("Old");
  crowd->Reload();
  // The size is checked before any lookup by key, because operator[] below would add a missing f2
  // and hide its absence. "gone" is dropped, f0 keeps its clip and f2 is added without one.
  ASSERT_EQ(crowd->_AnimClips.size(), 3u);
  EXPECT_EQ(crowd->_AnimClips.count("gone"), 0u);
  EXPECT_EQ(crowd->_AnimClips["f0"]->name, "Wave");
  EXPECT_FALSE(crowd->_AnimClips["f2"]);

  crowd->ResetShadow();
  crowd->ResetSpecular();
  auto* skin = Figure(crowd, 2)->GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_FALSE(skin->CastShadows());
  EXPECT_FALSE(skin->ReceiveShadows());
  ASSERT_EQ(skin->SharedMaterials().size(), 1u);
  ASSERT_TRUE(skin->SharedMaterials()[0]);
  // A property that was never set reads as -1 and fails, instead of passing for a zero.
  EXPECT_EQ(skin->SharedMaterials()[0]->GetFloat("_SpecularHighlights").value_or(-1), 0);
  EXPECT_EQ(skin->SharedMaterials()[0]->GetFloat("_GlossyReflections").value_or(-1), 0);
  LevelLoaded();  // no controller: shadows only
  EXPECT_EQ(crowd->shadows.size(), 3u);
  EXPECT_FALSE(Figure(crowd, 0)->GetComponent<engine::Animator>());
}

}  // namespace
