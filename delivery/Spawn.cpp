/*
 * Fetches the template and instantiates it through the current scene loader; a missing template, a
 * missing loader and a failed instantiation all give the same error line and null.
 */
#include "delivery/Spawn.h"

#include "foundation/ResLoadManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

engine::Node* SpawnTemplate(const std::string& path, engine::Node* parent) {
  auto tpl = ResLoadManager::Instance()->GetPrefab(path);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  engine::Node* made = tpl && loader ? loader->Instantiate(*tpl, parent, false) : nullptr;
  if (!made) engine::Log::Error("No template '" + path + "' to make");
  return made;
}
