/*
 * Takes a node off the root list without deleting it; an absent node changes nothing.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(Node* n) { std::erase(roots_, n); }

}  // namespace engine
