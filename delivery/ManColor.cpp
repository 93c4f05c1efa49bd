/*
 * Puts the material of a quality on two slots of the body mesh. Awake fills the path table, Start
 * records the current materials and starts a routine, and one frame later that routine takes the
 * quality from a parent and calls Apply. Apply needs the mesh name and table that Awake sets.
 */
#include "delivery/ManColor.h"

#include "delivery/DeliveryRider.h"
#include "foundation/ResLoadManager.h"
#include "headquarters/Character.h"
#include "platform/components/Renderers.h"
#include "platform/core/Node.h"

std::string ManColor::QualityMaterialPath(::Quality quality) {
  switch (quality) {
    case ::Quality::Normal: return "Prefabs/Role/Waimaiyuan/Materials/waimaiyuan_chuji.mat";
    case ::Quality::Advanced: return "Prefabs/Role/Waimaiyuan/Materials/waimaiyuan_gaoji.mat";
    case ::Quality::Rare: return "Prefabs/Role/Waimaiyuan/Materials/waimaiyuan_xiyou.mat";
    case ::Quality::Legend: return "Prefabs/Role/Waimaiyuan/Materials/waimaiyuan_chuanshuo.mat";
    case ::Quality::Hero: break;
  }
  return {};
}

void ManColor::Awake() {
  strReplaceMatName = "Waimaiyuan";
  // Hero has no path of its own, so it gets no entry.
  for (::Quality q : {::Quality::Normal, ::Quality::Advanced, ::Quality::Rare, ::Quality::Legend}) {
    auto asset = ResLoadManager::Instance()->GetAsset<const engine::Asset>(QualityMaterialPath(q));
    ReplaceHeadQualityMat[q] = asset ? asset->path : std::string();
  }
}

void ManColor::Start() {
  for (engine::SkinnedMeshRenderer* r : GetNode()->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
    MatTable.emplace(r->GetNode()->Name(), r->Material());
  StartCoroutine(TakeQualityNextFrame(this));
}

// The routine outlives a frame, so it holds a reference and ends quietly if the component has gone
// by then.
engine::Routine ManColor::TakeQualityNextFrame(engine::Ref<ManColor> self) {
  co_yield nullptr;
  if (!self) co_return;
  engine::Node* node = self->GetNode();
  // A headquarters figure first, else the rider; with neither the template's value stays.
  if (Character* figure = node->GetComponentInParent<Character>())
    self->quality = figure->Quality();
  else if (DeliveryRider* rider = node->GetComponentInParent<DeliveryRider>())
    self->quality = rider->quality;
  self->Apply();
}

void ManColor::Apply() {
  // Legend does have a table entry, so without this check its own outfit would be painted over.
  if (quality == ::Quality::Legend || quality == ::Quality::Hero) return;
  auto it = ReplaceHeadQualityMat.find(quality);
  if (it == ReplaceHeadQualityMat.end()) return;
  engine::Node* mesh = GetNode()->Find(strReplaceMatName);
  auto* skin = mesh ? mesh->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
  if (!skin) return;
  // The whole list is written back: with four slots indices 2 and 3 change, with three only index
  // 2.
  std::vector<std::string> slots = skin->Materials();
  // The hat and the head are slots 2 and 3; a mesh with fewer slots keeps what it has.
  for (std::size_t slot : {2u, 3u})
    if (slot < slots.size()) slots[slot] = it->second;
  skin->SetMaterials(std::move(slots));
  MatTable[strReplaceMatName] = it->second;
}
