#pragma once
// The hot-fix host: loads the hot-fix assembly (a Lua text chunk) from the verified bundles or the
// built-in assets into the script domain, registers what scripts may use, redirects component
// creation and lookup for script classes, and calls the assembly's entry once.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/script/ScriptComponentAdaptor.h"
#include "platform/script/ScriptDomain.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CodeHotfixManager : public engine::Component {
public:
  static constexpr const char* kAssemblyPath = "Assets/PackageHotfix/HotFix_Project.dll.bytes";
  static constexpr const char* kSymbolsPath = "Assets/PackageHotfix/HotFix_Project.pdb.bytes";

  std::shared_ptr<engine::ScriptDomain> appdomain;
  std::optional<std::string> dllStream;
  std::optional<std::string> pdbStream;

  static engine::Event<>& _PostAppdomainLoadedEvent();

  void LoadHotFixAssembly(const std::shared_ptr<engine::ScriptDomain>& domain);

  // The redirections, in the interpreter's calling form: (scene object, type).
  static int AddComponent(lua_State* L);
  static int GetComponent(lua_State* L);
  // The script component of a script class on this host's own object; nothing calls it.
  engine::ScriptComponentAdaptor* GetScriptComponent(lua_State* L, int classIndex) const;

  // Where the built-in assets are when no bundle store is active.
  static void SetAssetRoot(std::filesystem::path root);
  static std::filesystem::path AssetRoot();

protected:
  void OnDestroy() override;

private:
  void InitializeScriptRuntime();
  void SetUpRedirections();
};
