#include "foundation/LoadScriptRuntime.h"

#include "foundation/RpcInvoke.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptBindings.h"
#include "platform/script/ScriptComponentAdaptor.h"

#include <lua.hpp>
#include <nlohmann/json.hpp>

namespace {

// Keeps the registered names in the domain too, so that scripts can ask what exists.
template <typename Entries>
void Record(const std::shared_ptr<engine::ScriptDomain>& domain, const char* list, std::vector<std::string>& names,
            const Entries& entries) {
  names.clear();
  lua_State* L = domain->State();
  lua_getglobal(L, "ScriptRuntime");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "ScriptRuntime");
  }
  lua_newtable(L);
  int i = 0;
  for (const char* e : entries) {
    names.emplace_back(e);
    lua_pushstring(L, e);
    lua_rawseti(L, -2, ++i);
  }
  lua_setfield(L, -2, list);
  lua_pop(L, 1);
}

// JSON for scripts: tables with string keys become objects, sequences arrays.
nlohmann::json ToJson(lua_State* L, int index, int depth) {
  if (depth > 64) throw std::runtime_error("JSON nesting too deep");
  index = lua_absindex(L, index);
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) return lua_tointeger(L, index);
      return lua_tonumber(L, index);
    case LUA_TSTRING: return lua_tostring(L, index);
    case LUA_TTABLE: {
      lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, index));
      if (n > 0) {
        nlohmann::json array = nlohmann::json::array();
        for (lua_Integer i = 1; i <= n; ++i) {
          lua_rawgeti(L, index, i);
          array.push_back(ToJson(L, -1, depth + 1));
          lua_pop(L, 1);
        }
        return array;
      }
      nlohmann::json object = nlohmann::json::object();
      lua_pushnil(L);
      while (lua_next(L, index)) {
        if (lua_type(L, -2) == LUA_TSTRING) object[lua_tostring(L, -2)] = ToJson(L, -1, depth + 1);
        lua_pop(L, 1);
      }
      return object;
    }
    default: return nullptr;
  }
}

void PushJson(lua_State* L, const nlohmann::json& value) {
  luaL_checkstack(L, 4, "JSON nesting too deep");
  if (value.is_object()) {
    lua_createtable(L, 0, static_cast<int>(value.size()));
    for (auto it = value.begin(); it != value.end(); ++it) {
      PushJson(L, it.value());
      lua_setfield(L, -2, it.key().c_str());
    }
  } else if (value.is_array()) {
    lua_createtable(L, static_cast<int>(value.size()), 0);
    int i = 0;
    for (const auto& v : value) {
      PushJson(L, v);
      lua_rawseti(L, -2, ++i);
    }
  } else if (value.is_boolean()) {
    lua_pushboolean(L, value.get<bool>());
  } else if (value.is_number_integer()) {
    lua_pushinteger(L, value.get<lua_Integer>());
  } else if (value.is_number()) {
    lua_pushnumber(L, value.get<double>());
  } else if (value.is_string()) {
    lua_pushstring(L, value.get_ref<const std::string&>().c_str());
  } else {
    lua_pushnil(L);
  }
}

void RegisterJson(engine::ScriptDomain& domain) {
  domain.SetFunction("Json.Encode", [](lua_State* L) {
    std::string text = ToJson(L, 1, 0).dump();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
  });
  domain.SetFunction("Json.Decode", [](lua_State* L) {
    auto value = nlohmann::json::parse(luaL_checkstring(L, 1), nullptr, false);
    if (value.is_discarded()) throw std::runtime_error("Json.Decode: not a JSON text");
    PushJson(L, value);
    return 1;
  });
}

// The entry facade's operations that make sense from a script (scene objects as handles; the
// template and camera reads stay native, scripts have no binding for them).
void RegisterEntryFacade(engine::ScriptDomain& domain) {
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
  for (const char* base : bases) engine::script::InstallCrossBindingBase(*domain, base);
  Record(domain, "CrossBindingAdaptors", registered_, bases);
}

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
  if (!domain) return;
  engine::script::InstallHandleTypes(*domain);
  RegisterCrossBindingAdaptorHelper::HelperRegister(domain);
  RegisterMethodDelegateHelper::HelperRegister(domain);
  RegisterFunctionDelegateHelper::HelperRegister(domain);
  RegisterDelegateConvertorHelper::HelperRegister(domain);
  engine::script::InstallValueTypes(*domain);
  RegisterJson(*domain);
  RegisterEntryFacade(*domain);
  // No prepared native-call bindings exist in this build.
}
