// The incidents' content: the walker and fire templates hold what the incidents reach for, the
// effects exist, and every area road of every town carries the flood's object and its pieces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/BootComponentTypes.h"
#include "incidents/FireManage.h"
#include "incidents/IncidentEffects.h"
#include "incidents/PeerCompetitionManage.h"
#include "incidents/StealFoodManage.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;
// The real asset folder of the source tree, so these tests fail when a template or scene is edited
// out of step with the code.
const fs::path kAssets = fs::path(MORVENFOLD_SOURCE_DIR) / "Assets";

// Loads real templates into a bare engine, without the town or the UI packages.
class IncidentContent : public ::testing::Test {
protected:
  // The asset store is process-wide, so it is emptied before the root changes. Component types are
  // registered before any template is loaded, since the checks look for typed components on the
  // spawned nodes.
  void SetUp() override {
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(kAssets);
    RegisterBootComponentTypes(engine::ComponentRegistry::Global());
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
  }
  // The loader goes before the store it was built on is cleared; the empty root keeps later tests
  // in the process from reading this folder by accident.
  void TearDown() override {
    loader.reset();
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot({});
  }
  // The path is relative to Assets/Package/. A template that does not load gives null, so callers
  // assert on the result before using it.
  engine::Node* Spawn(const std::string& path) {
    auto tpl = loader->LoadTemplate("Assets/Package/" + path);
    return tpl ? loader->Instantiate(*tpl) : nullptr;
  }
  // Declared before the loader, which holds on to it: members are destroyed in reverse order.
  engine::Engine engine;
  std::unique_ptr<engine::SceneLoader> loader;
};

}  // namespace

TEST_F(IncidentContent, WalkersHaveAnAgentAnAnimatorATapColliderAndTwoChildren) {
  for (const char* path : {StealFoodManage::kTemplate, PeerCompetitionManage::kTemplate}) {
    engine::Node* walker = Spawn(path);
    ASSERT_NE(walker, nullptr) << path;
    EXPECT_NE(walker->GetComponent<engine::NavMeshAgent>(), nullptr) << path;
    auto* anim = walker->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr) << path;
    EXPECT_NE(anim->Controller(), nullptr) << path << ": its controller loads";
    auto* tap = walker->GetComponent<engine::Collider>();
    ASSERT_NE(tap, nullptr) << path;
    EXPECT_FALSE(tap->IsTrigger()) << path;
    // A lower bound, so a walker may gain children without breaking this test.
    EXPECT_GE(walker->ChildCount(), 2u) << path;
  }
}

TEST_F(IncidentContent, TheFireSetHasFiveFlamesAndTheEffectsExist) {
  engine::Node* set = Spawn(FireManage::kTemplate);
  ASSERT_NE(set, nullptr);
  // Must be fatal: the loop below reaches for children 0 to 4 without checking.
  ASSERT_GE(set->ChildCount(), 5u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NE(set->GetChild(k)->GetComponent<engine::ParticleSystem>(), nullptr) << k;
  for (const char* path : {IncidentEffects::kSmoke, IncidentEffects::kTapMark, IncidentEffects::kSwipeMark})
    EXPECT_NE(Spawn(path), nullptr) << path;
}

// Reads the scene files as plain JSON, so it needs neither the engine nor the fixture.
TEST(IncidentScenes, EveryAreaRoadCarriesTheFloodAndItsPieces) {
  for (const char* town : {"shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"}) {
    // The folder and the file share the town's name, as in Sanya/Sanya.scene.
    std::ifstream in(kAssets / "Scenes" / "Morvenfold" / town / (std::string(town) + ".scene"));
    ASSERT_TRUE(in) << town;
    const auto doc = nlohmann::json::parse(in);
    int roads = 0;
    // A std::function because the lambda calls itself. A failed ASSERT inside it leaves only the
    // current object; the walk goes on with the next one and the failure stays recorded.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
      const std::string name = o.value("name", "");
      // Matches names such as "区域1road": the prefix at position 0 and "road" as the last four
      // bytes. The size check comes first so that size() - 4 cannot wrap around.
      if (name.rfind("区域", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == "road") {
        ++roads;
        ASSERT_TRUE(o.contains("children")) << town << " " << name;
        const auto& kids = o["children"];
        // The water plus at least one road piece; the water has to be the first child.
        ASSERT_GE(kids.size(), 2u) << town << " " << name;
        EXPECT_EQ(kids[0].value("name", ""), "积水") << town << " " << name;
        EXPECT_TRUE(kids[0].contains("children")) << town << " " << name << ": the water hidden on success";
      }
      if (o.contains("children"))
        for (const auto& c : o["children"]) walk(c);
    };
    for (const auto& o : doc["objects"]) walk(o);
    // Without this floor, a town whose roads were renamed would match nothing and pass.
    EXPECT_GE(roads, 5) << town;
  }
}
