/*
 * Binds engine objects, math values, functions and component types to Lua. Nodes and components
 * travel as userdata holding a Ref, so a script can keep a handle past the object's life and
 * native code sees null instead of a stale pointer. Vectors and quaternions are copied into plain
 * tables, so changing a table does not change the native value it came from. InstallHandleTypes
 * must run before handles are pushed, since pushing looks up the metatables it registers.
 * Callbacks keep their function in the Lua registry, and the native type map is shared by the
 * whole process behind a mutex.
 */
#include "platform/script/ScriptBindings.h"

#include "platform/core/Log.h"

#include <map>
#include <mutex>

namespace engine {
namespace script {
namespace {

// Registry keys. The first two tag the userdata, which is how a node handle is told from a
// component handle; the third names the method table so it can be fetched again.
const char* const kNodeMeta = "engine.Node";
const char* const kComponentMeta = "engine.Component";
const char* const kNodeMethods = "engine.NodeMethods";

template <typename T>
int CollectRef(lua_State* L) {
  // Lua frees the userdata memory itself, so only the destructor is run here.
  static_cast<Ref<T>*>(lua_touserdata(L, 1))->~Ref<T>();
  return 0;
}

template <typename T>
void PushRef(lua_State* L, T* object, const char* meta) {
  if (!object || !object->IsAlive()) {
    lua_pushnil(L);
    return;
  }
  // The Ref is constructed before the metatable is attached, so __gc cannot run on raw memory.
  // Each push makes a new userdata, even for an object that already has a handle, which is why the
  // metatables need __eq.
  new (lua_newuserdatauv(L, sizeof(Ref<T>), 0)) Ref<T>(object);
  luaL_setmetatable(L, meta);
}

template <typename T>
T* ToRef(lua_State* L, int index, const char* meta) {
  // luaL_testudata gives null on a wrong type instead of raising, so callers can probe a value as
  // one kind and then the other.
  auto* ref = static_cast<Ref<T>*>(luaL_testudata(L, index, meta));
  return ref ? ref->Get() : nullptr;
}

int NodeName(lua_State* L) {
  Node* n = ToNode(L, 1);
  if (!n) return luaL_error(L, "the scene object is gone");
  lua_pushstring(L, n->Name().c_str());
  return 1;
}

int NodeSetActive(lua_State* L) {
  Node* n = ToNode(L, 1);
  if (!n) return luaL_error(L, "the scene object is gone");
  // Lua truth applies: a missing argument or nil deactivates, while the number 0 activates.
  n->SetActive(lua_toboolean(L, 2) != 0);
  return 0;
}

int NodeFind(lua_State* L) {
  Node* n = ToNode(L, 1);
  if (!n) return luaL_error(L, "the scene object is gone");
  PushNode(L, n->Find(luaL_checkstring(L, 2)));
  return 1;
}

int HandleAlive(lua_State* L) {
  // Serves both method tables, so it tries the value as a node and then as a component.
  lua_pushboolean(L, ToNode(L, 1) != nullptr || ToComponent(L, 1) != nullptr);
  return 1;
}

int ComponentNode(lua_State* L) {
  Component* c = ToComponent(L, 1);
  // A dead component gives nil here, where the node methods raise an error.
  PushNode(L, c ? c->GetNode() : nullptr);
  return 1;
}

// Compares the objects behind two handles. Handles to destroyed objects come out unequal, except
// that Lua treats one and the same userdata as equal without calling __eq.
int HandleEquals(lua_State* L) {
  void* a = ToNode(L, 1) ? static_cast<void*>(ToNode(L, 1)) : static_cast<void*>(ToComponent(L, 1));
  void* b = ToNode(L, 2) ? static_cast<void*>(ToNode(L, 2)) : static_cast<void*>(ToComponent(L, 2));
  lua_pushboolean(L, a != nullptr && a == b);
  return 1;
}

// Without the redirections, only native component types by name.
int NativeAddComponent(lua_State* L) {
  Node* n = ToNode(L, 1);
  if (!n) return luaL_error(L, "NullReferenceException: AddComponent on a missing scene object");
  const ScriptNativeTypes::Entry* e = ScriptNativeTypes::Find(luaL_checkstring(L, 2));
  if (!e) return luaL_error(L, "unknown component type '%s'", lua_tostring(L, 2));
  PushComponent(L, e->add(n));
  return 1;
}

int NativeGetComponent(lua_State* L) {
  Node* n = ToNode(L, 1);
  if (!n) return luaL_error(L, "NullReferenceException: GetComponent on a missing scene object");
  const ScriptNativeTypes::Entry* e = ScriptNativeTypes::Find(luaL_checkstring(L, 2));
  // An unknown type name reads as "no such component" and gives nil, whereas AddComponent raises
  // an error for it.
  PushComponent(L, e ? e->get(n) : nullptr);
  return 1;
}

// Leaves the new metatable on the stack; the caller adds __index and pops it.
void NewHandleMeta(lua_State* L, const char* meta, lua_CFunction gc) {
  luaL_newmetatable(L, meta);
  lua_pushcfunction(L, gc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, HandleEquals);
  lua_setfield(L, -2, "__eq");
}

float Field(lua_State* L, int index, const char* name) {
  lua_getfield(L, index, name);
  // A missing or non-numeric field converts to 0, and a numeric string is accepted.
  float v = static_cast<float>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return v;
}

void PushFields(lua_State* L, std::initializer_list<std::pair<const char*, float>> fields) {
  lua_createtable(L, 0, static_cast<int>(fields.size()));
  for (auto [name, value] : fields) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
  }
}

int NewVector2(lua_State* L) {
  // Left-out components become 0, so Vector2.new(3) gives x = 3, y = 0; an argument that is
  // present but not a number raises an error.
  Push(L, Vector2(static_cast<float>(luaL_optnumber(L, 1, 0)), static_cast<float>(luaL_optnumber(L, 2, 0))));
  return 1;
}
int NewVector3(lua_State* L) {
  Push(L, Vector3(static_cast<float>(luaL_optnumber(L, 1, 0)), static_cast<float>(luaL_optnumber(L, 2, 0)),
                  static_cast<float>(luaL_optnumber(L, 3, 0))));
  return 1;
}
int NewQuaternion(lua_State* L) {
  Quaternion q;
  q.x = static_cast<float>(luaL_optnumber(L, 1, 0));
  q.y = static_cast<float>(luaL_optnumber(L, 2, 0));
  q.z = static_cast<float>(luaL_optnumber(L, 3, 0));
  // w defaults to 1, so Quaternion.new() is the identity rotation.
  q.w = static_cast<float>(luaL_optnumber(L, 4, 1));
  Push(L, q);
  return 1;
}
int EulerQuaternion(lua_State* L) {
  // All three angles are required, unlike the constructors above.
  Push(L, Quaternion::Euler(Vector3(static_cast<float>(luaL_checknumber(L, 1)),
                                    static_cast<float>(luaL_checknumber(L, 2)),
                                    static_cast<float>(luaL_checknumber(L, 3)))));
  return 1;
}

}  // namespace

// These four wrappers pair each C++ type with its registry key. ToRef casts on the strength of the
// key alone, so a wrong pairing would reinterpret the memory as another type.
void PushNode(lua_State* L, Node* node) { PushRef(L, node, kNodeMeta); }
void PushComponent(lua_State* L, Component* component) { PushRef(L, component, kComponentMeta); }
Node* ToNode(lua_State* L, int index) { return ToRef<Node>(L, index, kNodeMeta); }
Component* ToComponent(lua_State* L, int index) { return ToRef<Component>(L, index, kComponentMeta); }

// Pushes the very table that __index points to, so replacing an entry also affects handles that
// already exist.
void PushNodeMethods(lua_State* L) { luaL_getmetatable(L, kNodeMethods); }

void InstallHandleTypes(ScriptDomain& domain) {
  ScriptResult r = domain.Run([](lua_State* L) {
    NewHandleMeta(L, kNodeMeta, CollectRef<Node>);
    luaL_newmetatable(L, kNodeMethods);  // a registry table used as the method table
    static const luaL_Reg nodeMethods[] = {{"GetName", NodeName},
                                           {"SetActive", NodeSetActive},
                                           {"Find", NodeFind},
                                           {"IsAlive", HandleAlive},
                                           {"AddComponent", NativeAddComponent},
                                           {"GetComponent", NativeGetComponent},
                                           {nullptr, nullptr}};
    luaL_setfuncs(L, nodeMethods, 0);
    // Pops the method table into __index; the registry keeps its own reference under kNodeMethods.
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);

    NewHandleMeta(L, kComponentMeta, CollectRef<Component>);
    lua_newtable(L);
    static const luaL_Reg componentMethods[] = {
        {"GetNode", ComponentNode}, {"IsAlive", HandleAlive}, {nullptr, nullptr}};
    luaL_setfuncs(L, componentMethods, 0);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    return 0;
  });
  if (!r) Log::Error("[script] could not install the handle types: " + r.error);
}

void InstallValueTypes(ScriptDomain& domain) {
  ScriptResult r = domain.Run([](lua_State* L) {
    auto table = [L](const char* name, std::initializer_list<std::pair<const char*, lua_CFunction>> fns) {
      lua_newtable(L);
      for (auto [fname, fn] : fns) {
        lua_pushcfunction(L, fn);
        lua_setfield(L, -2, fname);
      }
      // The stack is now the new table and the globals; after the name is pushed, -3 is the new
      // table, and after its copy is pushed, -3 is the globals. The raw set bypasses any
      // __newindex on the globals table.
      lua_pushglobaltable(L);
      lua_pushstring(L, name);
      lua_pushvalue(L, -3);
      lua_rawset(L, -3);
      lua_pop(L, 2);
    };
    table("Vector2", {{"new", NewVector2}});
    table("Vector3", {{"new", NewVector3}});
    table("Quaternion", {{"new", NewQuaternion}, {"Euler", EulerQuaternion}});
    return 0;
  });
  if (!r) Log::Error("[script] could not install the value types: " + r.error);
}

void Push(lua_State* L, Vector2 v) { PushFields(L, {{"x", v.x}, {"y", v.y}}); }
void Push(lua_State* L, Vector3 v) { PushFields(L, {{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
void Push(lua_State* L, Quaternion q) { PushFields(L, {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}); }

Vector2 ToVector2(lua_State* L, int index) {
  index = lua_absindex(L, index);
  return lua_istable(L, index) ? Vector2(Field(L, index, "x"), Field(L, index, "y")) : Vector2();
}
Vector3 ToVector3(lua_State* L, int index) {
  index = lua_absindex(L, index);
  return lua_istable(L, index) ? Vector3(Field(L, index, "x"), Field(L, index, "y"), Field(L, index, "z")) : Vector3();
}
Quaternion ToQuaternion(lua_State* L, int index) {
  index = lua_absindex(L, index);
  Quaternion q;
  if (lua_istable(L, index)) {
    q.x = Field(L, index, "x");
    q.y = Field(L, index, "y");
    q.z = Field(L, index, "z");
    // A table without w gives 0 here, not the 1 that Quaternion.new fills in. A value that is no
    // table leaves q as default constructed.
    q.w = Field(L, index, "w");
  }
  return q;
}

}  // namespace script

ScriptCallback::ScriptCallback(const std::shared_ptr<ScriptDomain>& domain, int index) : domain_(domain) {
  if (!domain) return;
  lua_State* L = domain->State();
  if (!lua_isfunction(L, index) || !lua_checkstack(L, 1)) return;
  // Pushes a copy for Run to consume, so the caller's stack keeps its function. luaL_ref can
  // allocate and therefore raise, so it runs inside the protected call.
  lua_pushvalue(L, index);
  int ref = -1;
  ScriptResult r = domain->Run(
      [&ref](lua_State* S) {
        ref = luaL_ref(S, LUA_REGISTRYINDEX);
        return 0;
      },
      1, 0);
  // ref_ stays -1 unless the reference was taken, and that marks the callback as empty for Invoke
  // and the destructor.
  if (r) ref_ = ref;
  else Report(r);
}

ScriptCallback::~ScriptCallback() {
  // Locking keeps the domain alive while the reference is released; once the domain is gone this
  // does nothing.
  if (auto domain = domain_.lock(); domain && ref_ >= 0) luaL_unref(domain->State(), LUA_REGISTRYINDEX, ref_);
}

void ScriptCallback::Report(const ScriptResult& r) { Log::Error("[script] callback failed: " + r.error); }

namespace {
// The mutex and the map are function statics, built on first use, so registration works even from
// static initialisers in other source files.
std::mutex& TypesMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, ScriptNativeTypes::Entry>& Types() {
  static std::map<std::string, ScriptNativeTypes::Entry> types;
  return types;
}
}  // namespace

void ScriptNativeTypes::Set(const std::string& name, Entry entry) {
  std::lock_guard lock(TypesMutex());
  // A second registration under the same name replaces the first.
  Types()[name] = std::move(entry);
}

const ScriptNativeTypes::Entry* ScriptNativeTypes::Find(const std::string& name) {
  std::lock_guard lock(TypesMutex());
  auto it = Types().find(name);
  // The pointer is used after the lock is released. std::map does not move its nodes when other
  // names are added, and no entry is erased here.
  return it == Types().end() ? nullptr : &it->second;
}

}  // namespace engine
