/*
 * Sorts the trail renderers below its object into two lists by object name and keeps a pair of
 * material paths per quality, which Change then hands to the lists. ConstructLoad has to run
 * before Change, because an empty table makes Change return without effect.
 */
#include "delivery/ManTrail.h"

#include "foundation/ResLoadManager.h"
#include "platform/core/Node.h"

std::pair<std::string, std::string> ManTrail::MaterialPaths(::Quality quality) {
  switch (quality) {
    case ::Quality::Normal: return {"Effect/Mat/M_Trail_Waite_Alpha", "Effect/Mat/M_Trail_Waite_Alpha"};
    case ::Quality::Advanced: return {"Effect/Mat/M_Trail_Blue_Add", "Effect/Mat/M_Trail_Blue_Alpha"};
    case ::Quality::Rare: return {"Effect/Mat/M_Trail_Purple_Add", "Effect/Mat/M_Trail_Purple_Alpha"};
    case ::Quality::Legend:
    case ::Quality::Hero: break;
  }
  // Legend and Hero share the gold pair.
  return {"Effect/Mat/M_Trail_Gold_Add", "Effect/Mat/M_Trail_Gold_Alpha"};
}

void ManTrail::ConstructLoad() {
  if (hasInit) return;
  hasInit = true;
  Load();
}

namespace {
// The renderer's material string: the loaded asset's path, empty when it is missing.
std::string Material(const std::string& path) {
  auto asset = ResLoadManager::Instance()->GetMat(path);
  return asset ? asset->path : std::string();
}
}  // namespace

void ManTrail::Load() {
  // Clearing first lets Load run again without listing a renderer twice.
  TagAddList.clear();
  TagAlphaList.clear();
  materialTable.clear();
  if (engine::Node* node = GetNode()) {
    for (engine::TrailRenderer* r : node->GetComponentsInChildren<engine::TrailRenderer>()) {
      const std::string& name = r->GetNode()->Name();
      // The test is case-sensitive and "Add" wins when a name holds both words; a name with
      // neither keeps its material.
      if (name.find("Add") != std::string::npos)
        TagAddList.emplace_back(r);
      else if (name.find("Alpha") != std::string::npos)
        TagAlphaList.emplace_back(r);
    }
  }
  for (::Quality q : {::Quality::Normal, ::Quality::Advanced, ::Quality::Rare, ::Quality::Legend, ::Quality::Hero}) {
    auto [add, alpha] = MaterialPaths(q);
    materialTable[q] = {Material(add), Material(alpha)};
  }
}

void ManTrail::Change(::Quality quality) {
  auto it = materialTable.find(quality);
  if (it == materialTable.end()) return;
  // The lists hold references, so a renderer destroyed since Load is skipped.
  for (auto& r : TagAddList)
    if (r) r->SetMaterial(it->second.first);
  for (auto& r : TagAlphaList)
    if (r) r->SetMaterial(it->second.second);
}
