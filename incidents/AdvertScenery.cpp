/*
 * Finds named scene nodes, copies prefabs under a parent and visits the branches that still lack a
 * given child. The node name links these steps: when the visitor gives its copy the name it is
 * passed, a later walk finds that child and skips the branch, so repeated calls add no duplicates.
 */
#include "incidents/AdvertScenery.h"

#include "foundation/ResLoadManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/scene/SceneLoader.h"
#include "town/Rest.h"
#include "town/SceneQuery.h"

namespace AdvertScenery {

// Looks at immediate children only, so a node of the same name deeper in the tree does not count.
engine::Node* DirectChild(const engine::Node* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (engine::Node* c : parent->Children())
    if (c->Name() == name) return c;
  return nullptr;
}

// Areas are found by their scene name: 2 looks for "区域2".
engine::Node* Area(int n) {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Find("区域" + std::to_string(n)) : nullptr;
}

engine::Node* Copy(const char* path, engine::Node* parent, const std::string& name) {
  auto tpl = ResLoadManager::Instance()->GetPrefab(path);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (!tpl || !loader) {
    engine::Log::Warning(std::string("Advertising scenery: no template ") + ResLoadManager::kRoot + path);
    return nullptr;
  }
  engine::Node* copy = loader->Instantiate(*tpl, parent, false);
  if (copy) copy->SetName(name);
  return copy;
}

void ForEachBranchWithout(const std::string& suffix,
                          const std::function<bool(engine::Node*, const std::string&, int)>& make) {
  SceneQuery* q = SceneQuery::Instance();
  if (!q) return;
  // Counts the branches that were filled in this walk, not their place in the list: if the first
  // of three already has the child, the second is passed 1 and the third 2.
  int n = 1;
  for (const auto& restRef : q->lstRest()) {
    Rest* rest = restRef.Get();
    if (!rest) continue;
    engine::Node* branch = rest->GetNode();
    const std::string name = branch->Name() + suffix;
    if (DirectChild(branch, name)) continue;
    // A false answer ends the whole walk, not just this branch, which suits failures such as a
    // missing template that would repeat for the rest.
    if (!make(branch, name, n)) return;
    ++n;
  }
}

}  // namespace AdvertScenery
