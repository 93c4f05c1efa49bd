#include "town/SceneBuildingGroup.h"

#include "foundation/ResLoadManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Node.h"
#include "town/SceneQuery.h"
#include "town/TownBuildings.h"

namespace {
constexpr const char* kResidentAnimController = "Prefabs/ResidentAnim.controller";

template <typename T>
T* Ensure(engine::Node* child, const std::string& restName) {
  if (T* existing = child->GetComponent<T>()) return existing;
  T* added = child->AddComponent<T>();
  added->restName = restName;
  return added;
}
}  // namespace

void SceneBuildingGroup::Init() {
  engine::Node* node = GetNode();
  if (!node) return;
  // Copy: components added below may not change the child list, but be safe against it.
  std::vector<engine::Node*> children = node->Children();
  for (engine::Node* child : children) {
    switch (Kind) {
      case BuildingKind::Merchant: {
        Merchant* merchant = Ensure<Merchant>(child, RestName);
        child->AddComponent<ShowByShopLevel>();
        // One the tables do not know can never be signed: counted in its area, it would hold back
        // the area's signing and shop level for good.
        if (!merchant->cfg) break;
        SceneQuery* query = SceneQuery::Instance();
        if (Rest* rest = query ? query->QueryRest(RestName) : nullptr) rest->RegisterMerchant(merchant);
        break;
      }
      case BuildingKind::Resident: {
        Ensure<Resident>(child, RestName);
        // The bounce of a picked coin plays on this animator.
        engine::Animator* anim = child->GetComponent<engine::Animator>();
        if (!anim) anim = child->AddComponent<engine::Animator>();
        anim->SetControllerPath(std::string(ResLoadManager::kRoot) + kResidentAnimController);
        break;
      }
      case BuildingKind::Road:
        Ensure<Road>(child, RestName);
        break;
      case BuildingKind::Rest:
        break;
    }
  }
}
