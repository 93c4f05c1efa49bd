/*
 * Fills a script domain with what scripts can reach in native code. InitializeScriptRuntime is the
 * entry and runs the steps one after another on the same domain. The four list helpers hand their
 * names to Record, which keeps them in a native vector and mirrors them into the global Lua table
 * ScriptRuntime, one array per list. Only the cross-binding helper also installs something for
 * each name; the three delegate helpers do no more than record. The Json and RpcInvoke functions
 * are set under dotted names.
 */
#include "foundation/LoadScriptRuntime.h"

#include "foundation/RpcInvoke.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptBindings.h"
#include "platform/script/ScriptComponentAdaptor.h"
#include "platform/script/ScriptJson.h"

#include <lua.hpp>

namespace {

// Keeps the registered names in the domain too, so that scripts can ask what exists.
template <typename Entries>
void Record(const std::shared_ptr<engine::ScriptDomain>& domain, const char* list, std::vector<std::string>& names,
            const Entries& entries) {
  // The vector belongs to a helper that lives as long as the process, so it is emptied first; a
  // second domain would otherwise append the same names again.
  names.clear();
  for (const char* e : entries) names.emplace_back(e);
  // The lambda holds names by reference, which works because the result is already in hand when
  // Run returns.
  engine::ScriptResult r = domain->Run([list, &names](lua_State* L) {
    lua_pushglobaltable(L);
    lua_pushliteral(L, "ScriptRuntime");
    // Raw reads and writes pass by any metatable on the globals. The first list to arrive finds no
    // ScriptRuntime and creates it; the later ones find the table and add their own array, so the
    // order of the lists does not matter here.
    if (lua_rawget(L, -2) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushliteral(L, "ScriptRuntime");
      // The stack is globals, new table, key. Copying the table to the top lets rawset consume key
      // and copy while the original stays on the stack, just as if rawget had found it.
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
      lua_pushlstring(L, names[i].data(), names[i].size());
      // Lua arrays count from 1, so names[0] lands at index 1.
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_pushstring(L, list);
    // rawset wants the key below the value. The array was pushed before its key, so the insert
    // turns "array, key" into "key, array", with ScriptRuntime then at -3.
    lua_insert(L, -2);
    lua_rawset(L, -3);
    return 0;
  });
  // A failure is only logged: the native vector keeps its names and the registration goes on.
  if (!r) engine::Log::Error(std::string("[script] could not record ") + list + ": " + r.error);
}

void RegisterJson(engine::ScriptDomain& domain) {
  domain.SetFunction("Json.Encode", engine::script::JsonEncode);
  domain.SetFunction("Json.Decode", engine::script::JsonDecode);
}

// The entry facade's operations that make sense from a script (scene objects as handles; the
// template and camera reads stay native, scripts have no binding for them).
void RegisterEntryFacade(engine::ScriptDomain& domain) {
  // These lambdas follow the Lua C convention: arguments are read from stack index 1, and the
  // returned number says how many results were pushed, 0 for the plain commands and 1 for the
  // queries.
  domain.SetFunction("RpcInvoke.StartGame", [](lua_State*) {
    RpcInvoke::StartGame();
    return 0;
  });
  domain.SetFunction("RpcInvoke.StartPreload", [](lua_State*) {
    RpcInvoke::StartPreload();
    return 0;
  });
  domain.SetFunction("RpcInvoke.StartLoadLevel", [](lua_State* L) {
    RpcInvoke::StartLoadLevel(engine::script::Read<std::string>(L, 1));
    return 0;
  });
  domain.SetFunction("RpcInvoke.StartLoadNextLevel", [](lua_State*) {
    RpcInvoke::StartLoadNextLevel();
    return 0;
  });
  domain.SetFunction("RpcInvoke.GetLoadProgress", [](lua_State* L) {
    lua_pushnumber(L, RpcInvoke::GetLoadProgress());
    return 1;
  });
  domain.SetFunction("RpcInvoke.CheckSaveData", [](lua_State*) {
    RpcInvoke::CheckSaveData();
    return 0;
  });
  domain.SetFunction("RpcInvoke.IsMergeGameMain3DEnable", [](lua_State* L) {
    lua_pushboolean(L, RpcInvoke::IsMergeGameMain3DEnable());
    return 1;
  });
  domain.SetFunction("RpcInvoke.LoopRunTest", [](lua_State*) {
    RpcInvoke::LoopRunTest();
    return 0;
  });
  domain.SetFunction("RpcInvoke.GetFirstRestParent", [](lua_State* L) {
    engine::script::PushNode(L, RpcInvoke::GetFirstRestParent());
    return 1;
  });
  domain.SetFunction("RpcInvoke.RestShopName", [](lua_State* L) {
    RpcInvoke::RestShopName(engine::script::Read<std::string>(L, 1));
    return 0;
  });
}

}  // namespace

void RegisterCrossBindingAdaptorHelper::Register(const std::shared_ptr<engine::ScriptDomain>& domain) {
  engine::script::InstallClassSupport(*domain);
  static const char* bases[] = {"MonoBehaviour",     "GComponent",  "GButton",        "GProgressBar",
                                "IEnumerator",       "AnimationClipPairList",          "IAsyncStateMachine",
                                "EventArgs",         "IPullPushPose"};
  // The same array drives the installation and the record below, so a base added to it shows up in
  // both.
  for (const char* base : bases) engine::script::InstallCrossBindingBase(*domain, base);
  Record(domain, "CrossBindingAdaptors", registered_, bases);
}

// Nothing is installed here. The entries are descriptive text that scripts can read back, so
// changing one alters the recorded list and not what native code accepts.
void RegisterMethodDelegateHelper::Register(const std::shared_ptr<engine::ScriptDomain>& domain) {
  Record(domain, "MethodDelegates", registered_,
         std::initializer_list<const char*>{"int, GObject", "UIPackage", "EventContext", "int, string", "string", "Texture", "bool", "Node",
          "object, ElapsedEventArgs", "object, EventArgs", "ScriptComponentAdaptor", "object", "TrailRenderer",
          "object, object", "float", "AudioClip", "AssetHandle", "SceneHandle", "Texture, AssetHandle",
          "AudioClip, AssetHandle", "CompanyRoomSeat"});
}

void RegisterFunctionDelegateHelper::Register(const std::shared_ptr<engine::ScriptDomain>& domain) {
  Record(domain, "FunctionDelegates", registered_,
         std::initializer_list<const char*>{"() -> GComponent", "ScriptComponentAdaptor, ScriptComponentAdaptor -> int", "() -> bool",
          "object -> bool", "float -> bool", "object, object -> int", "int -> bool", "() -> float",
          "Node -> bool", "() -> Task"});
}

void RegisterDelegateConvertorHelper::Register(const std::shared_ptr<engine::ScriptDomain>& domain) {
  Record(domain, "DelegateConvertors", registered_,
         std::initializer_list<const char*>{"ListItemRenderer", "EventCallback0", "EventCallback1", "EventHandler<EventArgs>", "ElapsedEventHandler",
          "SceneEvent.PostSceneLoadEvent", "Predicate<object>", "Predicate<float>", "Comparison<object>",
          "Predicate<int>", "TweenSetter<float>", "TweenGetter<float>", "TweenCallback", "Predicate<Node>"});
}

void LoadScriptRuntime::InitializeScriptRuntime(const std::shared_ptr<engine::ScriptDomain>& domain) {
  // The steps below dereference the domain, so a null one has to stop here.
  if (!domain) return;
  engine::script::InstallHandleTypes(*domain);
  // Each helper is a single instance shared by all domains, so Registered() describes the domain
  // that was set up last.
  RegisterCrossBindingAdaptorHelper::HelperRegister(domain);
  RegisterMethodDelegateHelper::HelperRegister(domain);
  RegisterFunctionDelegateHelper::HelperRegister(domain);
  RegisterDelegateConvertorHelper::HelperRegister(domain);
  engine::script::InstallValueTypes(*domain);
  RegisterJson(*domain);
  RegisterEntryFacade(*domain);
  // No prepared native-call bindings exist in this build.
}
