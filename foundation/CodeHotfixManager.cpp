/*
 * Loads the script assembly into a script domain and reroutes the scripts' component calls.
 * LoadHotFixAssembly drives the sequence: read the files, load them, register the runtime, install
 * the redirections, start the game, raise the loaded event. From then on, AddComponent and
 * GetComponent handle script classes, which are Lua tables, through an adaptor component on the
 * node, and pass other calls to the saved originals.
 */
#include "foundation/CodeHotfixManager.h"

#include "foundation/LoadScriptRuntime.h"
#include "foundation/LogSection.h"
#include "foundation/RpcInvoke.h"
#include "foundation/SharedSetting.h"
#include "platform/bundles/AssetResolver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/script/ScriptBindings.h"

#include <lua.hpp>

#include <cstdlib>
#include <mutex>

namespace {

// The starting value is worked out once, on first use: the environment variable wins, then the
// source folder if it was compiled in, then "Assets" relative to the working directory.
// SetAssetRoot replaces it later.
SharedSetting<std::filesystem::path>& Root() {
  static SharedSetting<std::filesystem::path> root([] {
    if (const char* env = std::getenv("MORVENFOLD_ASSETS")) return std::filesystem::path(env);
#ifdef MORVENFOLD_SOURCE_DIR
    return std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets";
#else
    return std::filesystem::path("Assets");
#endif
  }());
  return root;
}



// Raw reads only (see InstanceIs): no script error can unwind through this walk.
engine::ScriptComponentAdaptor* FindAdaptor(engine::Node* node, lua_State* L, int classIndex) {
  for (engine::Component* c : node->Components()) {
    auto* adaptor = dynamic_cast<engine::ScriptComponentAdaptor*>(c);
    // The first matching adaptor in component order wins, so with two of the same class on a node
    // only the earlier one is found.
    if (adaptor && adaptor->InstanceIs(L, classIndex)) return adaptor;
  }
  return nullptr;
}

// The native half of adding a script component. It hands a failure back as text, so that its
// C++ objects are gone before the caller raises the script error.
const char* AttachScriptComponent(lua_State* L, engine::Node* node, int instance, const char* className) {
  // The adaptor needs shared ownership of the domain; a domain not held by a shared_ptr gives an
  // empty pointer here.
  std::shared_ptr<engine::ScriptDomain> domain = engine::ScriptDomain::From(L).weak_from_this().lock();
  if (!domain) return "script components need a shared script domain";
  auto* adaptor = node->AddComponent<engine::ScriptComponentAdaptor>();
  if (!adaptor) return "NullReferenceException: AddComponent on a missing scene object";
  if (!adaptor->Link(domain, instance, className)) {
    // An adaptor that could not be linked is removed at once, so that a failed add leaves no
    // half-made component on the node.
    engine::DestroyImmediate(adaptor);
    return "the script component could not be linked";
  }
  // Runs only after linking, since the hook belongs to the script instance that Link has just
  // connected.
  adaptor->RunCreationHook();
  return nullptr;
}

}  // namespace

engine::Event<>& CodeHotfixManager::_PostAppdomainLoadedEvent() {
  static engine::Event<> event;
  return event;
}

void CodeHotfixManager::SetAssetRoot(std::filesystem::path root) { Root().Set(std::move(root)); }

std::filesystem::path CodeHotfixManager::AssetRoot() { return Root().Get(); }

void CodeHotfixManager::LoadHotFixAssembly(const std::shared_ptr<engine::ScriptDomain>& domain) {
  appdomain = domain;
  try {
    std::filesystem::path root = AssetRoot();
    auto dll = engine::ReadAssetFile(kAssemblyPath, root);
    if (!dll) throw std::runtime_error(std::string("cannot read ") + kAssemblyPath);
    dllStream = std::move(dll->bytes);
    // Symbols are optional: without them the assembly is loaded with an empty symbol text.
    if (auto pdb = engine::ReadAssetFile(kSymbolsPath, root)) pdbStream = std::move(pdb->bytes);
    if (!domain) throw std::runtime_error("no script domain");
    engine::ScriptResult r = domain->LoadAssembly(*dllStream, pdbStream ? *pdbStream : std::string());
    if (!r) throw std::runtime_error(r.error);
  } catch (const std::exception& e) {
    // A failed load is logged and goes no further. The steps below still run, so the loaded event
    // does not prove that the assembly is there.
    engine::Log::Error(std::string("加载热更DLL失败，编译下热更DLL") + e.what());
  }
  RpcInvoke::_appdomain = domain;
  if (domain) {
    LoadScriptRuntime::InitializeScriptRuntime(domain);
    // Must come before StartGame, so that script code started there already reaches the redirected
    // calls. It uses appdomain without a check, hence its place inside the test for a domain.
    SetUpRedirections();
  }
  RpcInvoke::StartGame();
  LogSection::Log("[VersionUpdateController] LoadDlls 加载热更库完成", LogSection::kCheckingPhase);
  _PostAppdomainLoadedEvent().Raise();
}

void CodeHotfixManager::InitializeScriptRuntime() { LoadScriptRuntime::InitializeScriptRuntime(appdomain); }

void CodeHotfixManager::SetUpRedirections() {
  // Run this once per script state. A second run would save the redirections as the unredirected
  // forms, and Unchanged would then call back into them without end.
  engine::ScriptResult r = appdomain->Run([](lua_State* L) {
    engine::script::PushNodeMethods(L);
    // The unredirected forms stay reachable for calls the redirections leave as they are.
    lua_getfield(L, -1, "AddComponent");
    lua_setfield(L, LUA_REGISTRYINDEX, "morvenfold.AddComponent");
    lua_getfield(L, -1, "GetComponent");
    lua_setfield(L, LUA_REGISTRYINDEX, "morvenfold.GetComponent");
    lua_pushcfunction(L, &CodeHotfixManager::AddComponent);
    lua_setfield(L, -2, "AddComponent");
    lua_pushcfunction(L, &CodeHotfixManager::GetComponent);
    lua_setfield(L, -2, "GetComponent");
    return 0;
  });
  if (!r) engine::Log::Error("[script] could not redirect the component calls: " + r.error);
}

namespace {

// Calls the unredirected operation with the same arguments.
int Unchanged(lua_State* L, const char* key) {
  // With the two arguments (node, type), n is 2: the saved function is pushed to slot 3 and moved
  // to slot 1, and the call consumes all three. Only results remain, so the stack height is the
  // number of results.
  int n = lua_gettop(L);
  lua_getfield(L, LUA_REGISTRYINDEX, key);
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

}  // namespace

// A script error is a long jump: it is raised only where no C++ object with a destructor is alive.
int CodeHotfixManager::AddComponent(lua_State* L) {
  engine::Node* node = engine::script::ToNode(L, 1);
  if (!node) return luaL_error(L, "NullReferenceException: AddComponent on a missing scene object");
  if (lua_gettop(L) != 2) return Unchanged(L, "morvenfold.AddComponent");
  if (!lua_istable(L, 2)) return Unchanged(L, "morvenfold.AddComponent");  // a native type
  // The name stays in slot 3 until the function returns, which keeps the className pointer valid
  // for Lua's collector.
  lua_getfield(L, 2, "__typename");  // 3: the class name
  const char* className = lua_isstring(L, 3) ? lua_tostring(L, 3) : "";
  if (!engine::script::IsScriptComponentClass(L, 2))
    return luaL_error(L, "'%s' is not a script component class", className);
  // The script object is made without running a constructor; the adaptor is its native side.
  lua_newtable(L);  // 4
  // The metatable is what gives the empty table its class behaviour, so it has to be set before
  // the adaptor links to slot 4 and runs the creation hook.
  lua_getfield(L, 2, "__instancemeta");
  lua_setmetatable(L, 4);
  if (const char* failure = AttachScriptComponent(L, node, 4, className)) return luaL_error(L, "%s", failure);
  // Returns the top of the stack, which is the instance in slot 4 as long as the calls above leave
  // the stack balanced.
  return 1;
}

int CodeHotfixManager::GetComponent(lua_State* L) {
  engine::Node* node = engine::script::ToNode(L, 1);
  if (!node) return luaL_error(L, "NullReferenceException: GetComponent on a missing scene object");
  if (lua_gettop(L) != 2 || !lua_istable(L, 2)) return Unchanged(L, "morvenfold.GetComponent");
  // A script class that is not on the node gives nil rather than an error, so scripts can test the
  // result.
  if (auto* adaptor = FindAdaptor(node, L, 2))
    adaptor->PushInstance(L);
  else
    lua_pushnil(L);
  return 1;
}

engine::ScriptComponentAdaptor* CodeHotfixManager::GetScriptComponent(lua_State* L, int classIndex) const {
  return GetNode() ? FindAdaptor(GetNode(), L, classIndex) : nullptr;
}

// Releases the assembly and symbol bytes kept since loading; the domain pointer is left alone.
void CodeHotfixManager::OnDestroy() {
  dllStream.reset();
  pdbStream.reset();
}
