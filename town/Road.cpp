/*
 * Ties a road piece to its area's branch and dresses it for the town's road level. Start finds the
 * branch by name, registers the road there and applies the first skin. The road status is kept by
 * the branch, so without one it reads false and setting it does nothing. Storm and damage values
 * go to the material made by roadMaterial and are dropped before the first skin.
 */
#include "town/Road.h"

#include <fmt/format.h>

#include "foundation/ResLoadManager.h"
#include "platform/components/Renderers.h"
#include "platform/core/Node.h"
#include "town/SceneQuery.h"
#include "town/SocialImpact.h"
#include "town/TownBuildings.h"

bool Road::Status() const { return rest && rest->RoadStatus(); }
void Road::SetStatus(bool v) {
  if (Rest* r = rest.Get()) r->SetRoadStatus(v);
}

void Road::Start() {
  if (SceneQuery* q = SceneQuery::Instance()) rest = q->QueryRest(restName);
  if (Rest* r = rest.Get()) r->RegisterRoad(this);
  SocialImpact* social = SocialImpact::Instance();
  roadMaterial(social ? social->RoadLevel() : 1);
}

void Road::roadMaterial(int level) {
  // A new material each time: storm and damage values set before are lost. A missing base asset
  // still names what the road is drawn with.
  auto base = ResLoadManager::Instance()->GetMat(kBaseMaterial);
  mat = std::make_shared<engine::Material>(base ? base->path : std::string(ResLoadManager::kRoot) + kBaseMaterial);
  std::string road, broken;
  // Level 5 gets the road_tex4 pair, levels 2 and 3 the pair with their own number, and 1 or lower
  // the first pair.
  if (level > 3) {
    road = "RoadMaterial/road_tex4.jpg";
    broken = "RoadMaterial/road_tex4_po.jpg";
  } else if (level >= 2) {
    road = fmt::format("RoadMaterial/NewRoadPixel/road_tex{}.jpg", level);
    broken = fmt::format("RoadMaterial/NewRoadPixel/road_tex{}_po.jpg", level);
  } else {
    road = "RoadMaterial/NewRoadPixel/road_tex1.png";
    broken = "RoadMaterial/NewRoadPixel/road_tex1_po.png";
  }
  mat->SetTexture("_road", road);
  mat->SetTexture("_road_damage", broken);
  if (engine::Node* node = GetNode())
    for (engine::MeshRenderer* renderer : node->GetComponentsInChildren<engine::MeshRenderer>(true))
      renderer->SetSharedMaterial(mat);
  ++skins;
}

void Road::ChangeStorm(float cur, float max) {
  // With cur 25 and max 100 the value is 0.75; a max of 0 gives 1 instead of dividing by zero.
  if (mat) mat->SetFloat("_disapper", max != 0 ? 1 - cur / max : 1);
}
void Road::ChangeDamage(float value) {
  if (mat) mat->SetFloat("_damage", value);
}
