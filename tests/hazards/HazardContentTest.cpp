// The hazards' content in every town scene and template: the tornado's paths and landing points,
// the road-damage children of every area road, the deceleration zones, the tornado template and
// the riders' collider tag. Zones carry kinematic bodies, since two colliders without bodies never meet.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "foundation/SceneConfig.h"
#include "incidents/DecelerationBuff.h"
#include "platform/components/Spline.h"
#include "platform/core/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFile.h"
#include "town/SceneNavWorld.h"

namespace {

using scenenav::LoadedScene;

bool KinematicTrigger(engine::Node* n) {
  auto* body = n->GetComponent<engine::Rigidbody>();
  auto* collider = n->GetComponent<engine::Collider>();
  return body && body->IsKinematic() && collider && collider->IsTrigger() &&
         n->Layer() == engine::Layers::NameToLayer("Ignore Raycast");
}

TEST(HazardContent, EveryTownHasPathsLandingPointsRoadHazardsAndSlowZones) {
  for (const std::string& town : SceneConfig::SceneList) {
    SCOPED_TRACE(town);
    LoadedScene s(town);
    ASSERT_TRUE(s.Loaded()) << s.Error();
    engine::Node* landings = s.engine.Find("FallDownTree");
    ASSERT_TRUE(landings);
    EXPECT_GE(landings->Children().size(), 3u);
    engine::Node* paths = s.engine.Find("TornadoPathTree");
    ASSERT_TRUE(paths);
    ASSERT_FALSE(paths->Children().empty());
    for (engine::Node* p : paths->Children()) {
      auto* spline = p->GetComponent<engine::Spline>();
      ASSERT_TRUE(spline) << p->Name();
      EXPECT_GE(spline->PointCount(), 2);
      EXPECT_GT(spline->Length(), 50);
    }
    int roads = 0;
    for (engine::Node* road : s.engine.Find("区域1road")->Parent()->Children()) {
      SCOPED_TRACE(road->Name());
      ++roads;
      ASSERT_FALSE(road->Children().empty());
      EXPECT_EQ(road->LocalScale(), engine::Vector3::One());  // children keep their own shape
      EXPECT_TRUE(road->Find("RoadDamageUI"));
      engine::Node* hazard = road->Find("RoadDamageCollider");
      ASSERT_TRUE(hazard);
      EXPECT_FALSE(hazard->ActiveSelf());
      EXPECT_EQ(hazard->Tag(), "RoadCollider");
      EXPECT_TRUE(KinematicTrigger(hazard));
    }
    EXPECT_GT(roads, 0);
    const auto zones = s.engine.Find("减速带")->GetComponentsInChildren<DecelerationBuff>();
    EXPECT_EQ(static_cast<int>(zones.size()), roads);
    for (DecelerationBuff* z : zones) EXPECT_TRUE(KinematicTrigger(z->GetNode())) << z->GetNode()->Name();
  }
}

TEST(HazardContent, TornadoTemplateIsATriggerTaggedTornadoAndRidersAreTagged) {
  LoadedScene s("shipin");
  auto tornado = s.loader->LoadTemplate("Assets/Package/Prefabs/P_Tronado");
  ASSERT_TRUE(tornado);
  engine::Node* t = s.loader->Instantiate(*tornado, nullptr);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Tag(), "Tornado");
  EXPECT_TRUE(KinematicTrigger(t));
  ASSERT_FALSE(t->Children().empty());
  EXPECT_EQ(t->Children().front()->Children().size(), 6u);
  // The rider template holds game components this bare loader does not know: read as a file.
  std::ifstream in(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets/Package/Prefabs/Role/DeliveryRider.prefab");
  const auto rider = nlohmann::json::parse(in);
  bool tagged = false;
  for (const auto& child : rider["root"]["children"])
    if (child["name"] == "Collider") tagged = child.value("tag", "") == "DelvieryCollider";
  EXPECT_TRUE(tagged);
}

}  // namespace
