/*
 * Joins a native component to a Lua instance table and forwards named hooks to that instance. Link
 * stores a component handle in the instance as __native and the instance in the registry; the
 * other methods reach it through that reference and treat a negative one as unlinked. The class
 * helpers define script classes as tables and recognise which of them are components.
 * InstallClassSupport must run before InstallCrossBindingBase, whose chunk uses the class function
 * and the CrossBinding table.
 */
#include "platform/script/ScriptComponentAdaptor.h"

#include "platform/core/Log.h"
#include "platform/script/ScriptBindings.h"

#include <lua.hpp>

namespace engine {

namespace {

// Classes are plain tables: __typename, __base, and the shared metatable of their instances.
const char* const kClassSupport = R"(
function class(name, base)
  local c = { __typename = name, __base = base }
  c.__instancemeta = { __index = c }
  return setmetatable(c, { __index = base })
end
CrossBinding = CrossBinding or {}
CrossBinding.MonoBehaviour = class("MonoBehaviour")
CrossBinding.MonoBehaviour.__componentbase = true
function CrossBinding.MonoBehaviour:GetNode()
  return self.__native and self.__native:GetNode()
end
)";

}  // namespace

ScriptComponentAdaptor::~ScriptComponentAdaptor() {
  if (auto domain = domain_.lock(); domain && instanceRef_ >= 0)
    luaL_unref(domain->State(), LUA_REGISTRYINDEX, instanceRef_);
}

bool ScriptComponentAdaptor::Link(const std::shared_ptr<ScriptDomain>& domain, int index, std::string componentName) {
  lua_State* L = domain->State();
  index = lua_absindex(L, index);
  if (!lua_checkstack(L, 1)) return false;
  lua_pushvalue(L, index);
  int ref = -1;
  // Setting a field may run a script metamethod and luaL_ref may allocate, so both happen inside
  // the protected call. The members are assigned after it succeeds, so a failed Link leaves the
  // adaptor as it was.
  ScriptResult r = domain->Run(
      [this, &ref](lua_State* S) {
        script::PushComponent(S, this);
        lua_setfield(S, 1, "__native");
        // luaL_ref takes the top value, so the instance has to be there.
        lua_settop(S, 1);
        ref = luaL_ref(S, LUA_REGISTRYINDEX);
        return 0;
      },
      1, 0);
  if (!r) {
    Log::Error("[script] " + componentName + " could not be linked: " + r.error);
    return false;
  }
  domain_ = domain;
  componentName_ = std::move(componentName);
  instanceRef_ = ref;
  return true;
}

void ScriptComponentAdaptor::PushInstance(lua_State* L) const {
  // Pushes one value in either case, so callers can pop without checking.
  if (instanceRef_ < 0) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, instanceRef_);
}

// Raw reads only: this runs from native lookups, where a metamethod's error could not be caught.
bool ScriptComponentAdaptor::InstanceIs(lua_State* L, int classIndex) const {
  if (instanceRef_ < 0 || domain_.expired() || !lua_checkstack(L, 3)) return false;
  // Made absolute before the pushes below, which would shift a relative index.
  classIndex = lua_absindex(L, classIndex);
  PushInstance(L);
  bool same = false;
  if (lua_getmetatable(L, -1)) {
    lua_pushliteral(L, "__index");
    lua_rawget(L, -2);
    // An instance's metatable has its class as __index, so this is an exact match: an instance of
    // a derived class does not match the base.
    same = lua_rawequal(L, -1, classIndex);
    lua_pop(L, 2);
  }
  lua_pop(L, 1);
  return same;
}

void ScriptComponentAdaptor::CallHook(const char* name) {
  auto domain = domain_.lock();
  if (!domain || instanceRef_ < 0) return;
  int ref = instanceRef_;
  // The method lookup runs inside the call: the script's class may have metamethods.
  ScriptResult r = domain->Run([ref, name](lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_getfield(L, -1, name);
    // A hook the script does not define is skipped without an error.
    if (!lua_isfunction(L, -1)) return 0;
    lua_insert(L, -2);  // method, self
    lua_call(L, 1, 0);
    return 0;
  });
  if (!r) Log::Error("[script] " + componentName_ + "." + name + " failed: " + r.error);
}

namespace script {

void InstallClassSupport(ScriptDomain& domain) {
  ScriptResult r = domain.RunChunk(kClassSupport, "class support");
  if (!r) Log::Error("[script] class support failed: " + r.error);
}

void InstallCrossBindingBase(ScriptDomain& domain, const char* name) {
  // The name is spliced into Lua source, so it must be a valid identifier. The "or" keeps an
  // existing table when this runs twice.
  std::string code = std::string("CrossBinding.") + name + " = CrossBinding." + name + " or class(\"" + name + "\")";
  ScriptResult r = domain.RunChunk(code, "cross binding");
  if (!r) Log::Error("[script] cross binding " + std::string(name) + " failed: " + r.error);
}

bool IsScriptComponentClass(lua_State* L, int index) {
  index = lua_absindex(L, index);
  if (!lua_istable(L, index)) return false;
  // Read raw, because an instance would find its class's __instancemeta through __index and pass
  // for a class.
  lua_pushstring(L, "__instancemeta");
  bool isClass = lua_rawget(L, index) == LUA_TTABLE;
  lua_pop(L, 1);
  if (!isClass) return false;
  lua_pushvalue(L, index);
  bool found = false;
  // The depth limit ends the walk if the __base links form a loop.
  for (int depth = 0; depth < 64 && lua_istable(L, -1); ++depth) {
    lua_getfield(L, -1, "__componentbase");
    found = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (found) break;
    lua_getfield(L, -1, "__base");
    // Drops the current class and leaves its base on top; a nil base ends the loop.
    lua_remove(L, -2);
  }
  lua_pop(L, 1);
  return found;
}

std::string ClassName(lua_State* L, int index) {
  if (!lua_istable(L, index)) return {};
  lua_getfield(L, index, "__typename");
  // Copied before the pop, after which Lua may collect the string.
  std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return name;
}

}  // namespace script
}  // namespace engine
