#pragma once
// The entry facade that the boot code, a few components and hot-fix scripts call.
#include <memory>
#include <string>

#include "platform/scene/SceneFile.h"
#include "platform/components/Camera.h"
#include "platform/core/Node.h"
#include "platform/script/ScriptDomain.h"

class RpcInvoke {
public:
  static std::shared_ptr<engine::ScriptDomain> _appdomain;

  static void Init(std::shared_ptr<engine::ScriptDomain> domain) { _appdomain = std::move(domain); }
  static void StartGame();
  static void StartPreload();
  static void StartLoadLevel(const std::string& newScene);
  static void StartLoadNextLevel();
  static float GetLoadProgress();
  static void CheckSaveData();
  static std::shared_ptr<const engine::SceneDocument> GetResLoadManagerPrefab(const std::string& path);
  static engine::Camera* GetCityMainCamera();
  static bool IsMergeGameMain3DEnable();
  static void LoopRunTest();
  static engine::Node* GetFirstRestParent();
  // Renames the open town's restaurant objects from a "RestaurantConfiguration" sheet text.
  static void RestShopName(const std::string& text);
};
