/*
 * Looks up the bubble rotation by the current town's scene name, falling back to a default vector.
 */
#include "foundation/ui/Hud.h"

#include "data/DataManager.h"
#include "foundation/SceneConfig.h"

engine::Vector3 CurrentSceneUiRotation() {
  auto* town = DataManager::Instance();
  if (!town) return {};
  auto it = SceneConfig::SceneUiRot.find(town->SceneName());
  return it == SceneConfig::SceneUiRot.end() ? engine::Vector3{} : it->second;
}
