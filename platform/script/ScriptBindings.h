#pragma once
// What the script domain knows of the engine: scene objects and components as handles that read
// as dead once destroyed, vectors and quaternions as plain value tables, script callbacks as
// native callbacks, and native component types by name.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/script/ScriptDomain.h"

#include <lua.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

namespace script {

// Handles. A dead or missing object pushes nil.
void PushNode(lua_State* L, Node* node);
void PushComponent(lua_State* L, Component* component);
// Null for anything else, and for a handle whose object is gone.
Node* ToNode(lua_State* L, int index);
Component* ToComponent(lua_State* L, int index);
// The method table of scene objects (the redirections replace entries in it).
void PushNodeMethods(lua_State* L);
void InstallHandleTypes(ScriptDomain& domain);

// Value binders: {x=, y=, z=} and {x=, y=, z=, w=} tables, made by Vector3.new(x, y, z) etc.
void InstallValueTypes(ScriptDomain& domain);
void Push(lua_State* L, Vector2 v);
void Push(lua_State* L, Vector3 v);
void Push(lua_State* L, Quaternion q);
Vector3 ToVector3(lua_State* L, int index);
Vector2 ToVector2(lua_State* L, int index);
Quaternion ToQuaternion(lua_State* L, int index);

inline void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
inline void Push(lua_State* L, int v) { lua_pushinteger(L, v); }
inline void Push(lua_State* L, float v) { lua_pushnumber(L, v); }
inline void Push(lua_State* L, double v) { lua_pushnumber(L, v); }
inline void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
inline void Push(lua_State* L, const char* v) { lua_pushstring(L, v); }
inline void Push(lua_State* L, Node* v) { PushNode(L, v); }

template <typename T>
T Read(lua_State* L, int index);
template <>
inline bool Read<bool>(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
template <>
inline int Read<int>(lua_State* L, int index) { return static_cast<int>(lua_tointeger(L, index)); }
template <>
inline float Read<float>(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }
template <>
inline std::string Read<std::string>(lua_State* L, int index) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, index, &n);
  return s ? std::string(s, n) : std::string();
}

}  // namespace script

// A script function held for native code. Calls after the domain is gone do nothing.
class ScriptCallback {
public:
  ScriptCallback() = default;
  // Takes the function at `index` (anything else gives an empty callback).
  ScriptCallback(const std::shared_ptr<ScriptDomain>& domain, int index);
  ~ScriptCallback();
  ScriptCallback(const ScriptCallback&) = delete;
  ScriptCallback& operator=(const ScriptCallback&) = delete;

  explicit operator bool() const { return ref_ >= 0 && !domain_.expired(); }

  // Calls with the arguments; a script error is logged and gives the default result.
  template <typename R, typename... A>
  R Invoke(A... args) const {
    auto domain = domain_.lock();
    if (!domain || ref_ < 0) return R();
    int ref = ref_;
    // Pushing the arguments allocates, so it runs inside the protected call as well.
    if constexpr (std::is_void_v<R>) {
      ScriptResult r = domain->Run([&](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        (script::Push(L, args), ...);
        lua_call(L, static_cast<int>(sizeof...(A)), 0);
        return 0;
      });
      if (!r) Report(r);
    } else {
      R value{};
      ScriptResult r = domain->Run([&](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        (script::Push(L, args), ...);
        lua_call(L, static_cast<int>(sizeof...(A)), 1);
        value = script::Read<R>(L, -1);
        return 0;
      });
      if (!r) {
        Report(r);
        return R();
      }
      return value;
    }
  }

  // A native callback of the given kind that forwards to the script function.
  template <typename R, typename... A>
  static std::function<R(A...)> Convert(const std::shared_ptr<ScriptDomain>& domain, int index) {
    auto held = std::make_shared<ScriptCallback>(domain, index);
    return [held](A... args) -> R { return held->template Invoke<R, A...>(args...); };
  }

private:
  static void Report(const ScriptResult& r);
  std::weak_ptr<ScriptDomain> domain_;
  int ref_ = -1;
};

// Native component types scripts may add and find by name.
class ScriptNativeTypes {
public:
  struct Entry {
    std::function<Component*(Node*)> add;
    std::function<Component*(Node*)> get;
  };
  template <typename T>
  static void Register(const std::string& name) {
    Set(name, {[](Node* n) -> Component* { return n->AddComponent<T>(); },
               [](Node* n) -> Component* { return n->GetComponent<T>(); }});
  }
  static void Set(const std::string& name, Entry entry);
  static const Entry* Find(const std::string& name);
};

}  // namespace engine
