// The advertising scenery as shipped: every town has a place for each branch's bear, a branch's third
// child that shows once it is built, the aeroplane and the airship hidden; the bear's and the truck's
// templates load, the bear with its leaflet trigger.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/SceneConfig.h"
#include "incidents/LeafletsAdv.h"
#include "incidents/TruckAdv.h"
#include "platform/animation/Animator.h"
#include "tests/town/SceneNavWorld.h"

namespace {

using scenenav::LoadedScene;

TEST(AdvertisingContent, EveryTownHasThePlacesTheScenerySeeks) {
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    const std::size_t areas = s.engine.Find("区域1Tree")->Parent()->ChildCount();
    ASSERT_GE(areas, 5u);
    for (std::size_t i = 1; i <= areas; ++i) {
      engine::Node* branch = s.engine.Find("区域" + std::to_string(i));
      ASSERT_TRUE(branch) << i;
      EXPECT_TRUE(branch->Find("bear")) << i;
      ASSERT_GE(branch->ChildCount(), 3u) << i;
      // The truck shows with its branch's first-level model.
      EXPECT_EQ(branch->GetChild(2)->Name(), "model1") << i;
    }
    engine::Node* plane = s.engine.Find("Airplane");
    ASSERT_TRUE(plane);
    ASSERT_GE(plane->ChildCount(), 1u);
    EXPECT_FALSE(plane->GetChild(0)->ActiveSelf());
    engine::Node* scenery = s.engine.Find("场景");
    ASSERT_TRUE(scenery);
    engine::Node* ship = scenery->Find("feiting_01a");
    ASSERT_TRUE(ship);
    EXPECT_FALSE(ship->ActiveSelf());
  }
}

TEST(AdvertisingContent, TheBearAndTheTruckTemplatesLoad) {
  engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");  // controllers
  LoadedScene s("shipin");
  ASSERT_TRUE(s.Loaded()) << s.Error();
  for (const char* path : {LeafletsAdv::prePath, TruckAdv::prePath}) {
    SCOPED_TRACE(path);
    auto doc = s.loader->LoadTemplate(std::string("Assets/Package/") + path);
    ASSERT_TRUE(doc) << "missing";
    engine::Node* made = s.loader->Instantiate(*doc);
    ASSERT_TRUE(made);
    if (std::string(path) == LeafletsAdv::prePath) {
      auto* anim = made->GetComponentInChildren<engine::Animator>(true);
      ASSERT_TRUE(anim);
      s.engine.Step(LoadedScene::kFrame);
      EXPECT_EQ(anim->CurrentStateName(), "Idle");
      anim->SetTrigger("pass");
      s.engine.Step(LoadedScene::kFrame);
      EXPECT_EQ(anim->CurrentStateName(), "Pass");
    }
  }
  engine::Assets::Global().SetRoot({});
}

}  // namespace
