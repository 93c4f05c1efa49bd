// The mini-game's content: every template the game loads exists and carries what the game uses, and
// the scene holds the tray's parts with their tags.
#include <gtest/gtest.h>

#include "merge_game/MergeGameCfg.h"
#include "merge_game/MergeGameMain.h"
#include "merge_game/MergeGameMain3D.h"
#include "merge_game/MergeGameItem3D.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "tests/foundation/BootWorld.h"

namespace {

class MergeContent : public ::testing::Test {
protected:
  // Instantiates a template given by its path below Assets/Package/. A missing one is reported
  // with its path and gives null, so callers assert the result before using it.
  engine::Node* Make(const std::string& path) {
    auto tpl = world.loader->LoadTemplate("Assets/Package/" + path);
    EXPECT_TRUE(tpl) << path;
    return tpl ? world.loader->Instantiate(*tpl) : nullptr;
  }
  BootWorld world{"mergecontent"};
};

}  // namespace

TEST_F(MergeContent, EveryFoodOfTheSevenGroupsHasABoxColliderAndAMesh) {
  int made = 0;
  for (int g = 1; g <= 7; ++g) {
    std::vector<std::string> names;
    // Elements come first and stacks after them in rising size, because the height check below
    // compares each piece with the one before it.
    for (int e = 0; e < 5; ++e) names.push_back(MergeGameCfg::Config::ElementName(g, e));
    for (int l = 2; l <= 4; ++l) names.push_back(MergeGameCfg::Config::StackName(g, l));
    // Starts again for each group, so heights are compared within a group only.
    float lastHeight = 0;
    for (const auto& name : names) {
      engine::Node* n = Make(MergeGameCfg::Config::TemplatePath(g, name));
      ASSERT_TRUE(n);
      // The loader adds "(Clone)" to the name of an instance, so code that looks pieces up by
      // their plain name has to rename them first.
      EXPECT_EQ(n->Name(), name + "(Clone)");
      auto* box = n->GetComponent<engine::BoxCollider>();
      ASSERT_TRUE(box) << name;
      EXPECT_FALSE(box->IsTrigger());
      EXPECT_TRUE(n->GetComponentInChildren<engine::MeshRenderer>(true)) << name;
      // Equal heights pass, which the elements may share; only a piece lower than the one before
      // it fails.
      EXPECT_GE(box->Size().y, lastHeight) << name;  // stacks are taller
      lastHeight = box->Size().y;
      ++made;
    }
  }
  // Five elements and three stacks make 8 pieces a group, and 7 groups make 56. It guards against
  // a loop that silently checks too few.
  EXPECT_EQ(made, 56);
  // The seven stack suffixes: upper case for the first three groups.
  EXPECT_EQ(MergeGameCfg::Config::StackName(3, 2), "2layers1_C");
  // Group 4 is the first with a lower-case letter, and the leading digit is the number of layers.
  EXPECT_EQ(MergeGameCfg::Config::StackName(4, 4), "4layers1_d");
}

TEST_F(MergeContent, TheBombsAndEffectsCarryTheirParts) {
  engine::Node* area = Make(MergeGameMain3D::kAreaBomb);
  ASSERT_TRUE(area);
  auto* fall = area->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(fall);
  // Both of the bomb's colliders are off in the template, so a fresh instance touches nothing
  // until code enables them.
  EXPECT_FALSE(fall->Enabled());
  // The blast sits on a child with a body of its own, and passing true finds it even if that child
  // is inactive.
  auto* blast = area->GetComponentInChildren<engine::SphereCollider>(true);
  ASSERT_TRUE(blast);
  EXPECT_TRUE(blast->IsTrigger());
  EXPECT_FALSE(blast->Enabled());
  // The blast is kinematic, so that it meets boxes at rest.
  ASSERT_TRUE(blast->GetNode()->GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(blast->GetNode()->GetComponent<engine::Rigidbody>()->IsKinematic());
  EXPECT_TRUE(area->GetComponentInChildren<engine::ParticleSystem>(true));
  engine::Node* colour = Make(MergeGameMain3D::kColorBomb);
  ASSERT_TRUE(colour);
  EXPECT_GE(colour->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 2u);
  engine::Node* mod = Make(MergeGameMain3D::kFxMod);
  ASSERT_TRUE(mod);
  EXPECT_TRUE(mod->GetComponent<engine::ParticleSystem>());
  EXPECT_TRUE(mod->GetComponentInChildren<engine::MeshRenderer>(true));
  for (const char* fx : {MergeGameItem3D::kBombEffect, MergeGameMain3D::kPackEffect})
    EXPECT_TRUE(Make(fx) && Make(fx)->GetComponentInChildren<engine::ParticleSystem>(true)) << fx;
  engine::Node* merge = Make(MergeGameItem3D::kMergeEffect);
  ASSERT_TRUE(merge);
  // These children are looked up by name, so renaming either in the template breaks the lookup
  // although the effect still loads.
  EXPECT_TRUE(merge->Find("Fx_Particle"));
  EXPECT_TRUE(merge->Find("Fx_Stars"));
}

TEST_F(MergeContent, TheSceneHoldsTheTrayWithItsTriggersAndTags) {
  world.loader->LoadSceneAsync(SceneHelper::ScenePath("SmallGame"), engine::LoadSceneMode::Single);
  // The load is asynchronous; the scene's nodes can be searched only after some frames have run.
  world.Run(0.2f);
  engine::Node* game = world.engine.Find("MergeGame3D");
  ASSERT_TRUE(game);
  // Paths are relative to MergeGame3D and must match exactly, including the space and number in
  // the wall names.
  for (const char* part : {"GameObject/Wall (2)", "GameObject/Wall (3)", "GameObject/Wall (4)", "GameObject/fire",
                           "GameObject/EndLine", "GameObject/waimaixiang", "GameObject/BoxTarget", "ScreenPlane"})
    EXPECT_TRUE(game->Find(part)) << part;
  // The trigger hangs below the wall node and is told by its tag, so both its place and its tag
  // matter.
  engine::Node* bottom = game->Find("GameObject/Wall (4)/TriggerBomb");
  ASSERT_TRUE(bottom);
  EXPECT_EQ(bottom->Tag(), "TriggerBomb");
  ASSERT_TRUE(bottom->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(bottom->GetComponent<engine::BoxCollider>()->IsTrigger());
  auto* line = game->Find("GameObject/EndLine")->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->IsTrigger());
  // Looked up through the engine and not below MergeGame3D, unlike the parts above.
  EXPECT_TRUE(world.engine.Find("bg"));
  EXPECT_TRUE(world.engine.Find("Main Camera"));
}

TEST_F(MergeContent, TheFlatVariantsTemplateIsBuiltInAndNamesItsPieces) {
  // Loaded by its own constant, without the Assets/Package/ prefix that Make would add.
  auto tpl = world.loader->LoadTemplate(MergeGameMain::kTemplate);
  ASSERT_TRUE(tpl);
  engine::Node* root = world.loader->Instantiate(*tpl);
  auto* game = root->GetComponent<MergeGameMain>();
  ASSERT_TRUE(game);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(game->Cfgs.empty());
  for (const auto& g : game->Cfgs) {
    EXPECT_TRUE(g->Level2 && g->Level3);
    for (const auto& e : g->ItemElements) EXPECT_TRUE(e);
  }
  EXPECT_TRUE(root->Find("Panel"));
  engine::DestroyImmediate(root);
}
