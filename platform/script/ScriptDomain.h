#pragma once
// The hot-fix script domain: one sandboxed Lua 5.4 state. Scripts see the base, string (without
// dump), table, math, utf8 and coroutine libraries and whatever the host registers; never io,
// os, package, debug or binary chunks. Every entry from native code runs under an instruction
// budget, and the state under a memory ceiling; both end the running script with a clear error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct lua_State;
struct lua_Debug;

namespace engine {

struct ScriptLimits {
  std::size_t memoryBytes = 64u << 20;
  std::uint64_t instructionsPerCall = 200'000'000;
};

struct ScriptResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

class ScriptDomain : public std::enable_shared_from_this<ScriptDomain> {
public:
  explicit ScriptDomain(ScriptLimits limits = {});
  ~ScriptDomain();
  ScriptDomain(const ScriptDomain&) = delete;
  ScriptDomain& operator=(const ScriptDomain&) = delete;

  lua_State* State() const { return L_; }
  const ScriptLimits& Limits() const { return limits_; }
  std::size_t MemoryInUse() const;

  // Loads and runs a text chunk in the sandbox. A chunk that starts like precompiled bytecode is
  // refused before the interpreter sees it.
  ScriptResult RunChunk(std::string_view source, std::string_view chunkName);

  // The assembly: a text chunk that defines its types as tables reachable from the globals by
  // dotted name ("HotFix_Project.Main"). Loading compiles it; its body runs once, on the first
  // Invoke, so that it sees everything registered after the load (as type set-up runs on first
  // use). `symbols`, when given, names the chunk in error lines.
  ScriptResult LoadAssembly(std::string_view code, std::string_view symbols);
  bool AssemblyLoaded() const { return assemblyLoaded_; }

  // Calls a static method of a script type without arguments. A missing type or method does
  // nothing (ok result); an error inside the method is reported.
  ScriptResult Invoke(std::string_view typeName, std::string_view method);

  // Protected call of the function below `nargs` arguments on the stack, under a fresh budget
  // when this is the outermost entry. Leaves `nresults` values on success, nothing on failure.
  ScriptResult Call(int nargs, int nresults);

  // Pushes the value at a dotted global path, or nil.
  void PushPath(std::string_view path) const;
  // Sets a native function at a dotted global path, making the tables on the way.
  void SetFunction(std::string_view path, std::function<int(lua_State*)> fn);

  static ScriptDomain& From(lua_State* L);

private:
  ScriptResult Compile(std::string_view source, std::string_view chunkName);
  ScriptResult RunAssembly();

public:

private:
  struct Allocator;
  static void CountHook(lua_State* L, lua_Debug* ar);
  void OpenSandbox();

  ScriptLimits limits_;
  std::unique_ptr<Allocator> allocator_;
  lua_State* L_ = nullptr;
  std::uint64_t instructions_ = 0;
  bool budgetExceeded_ = false;
  int depth_ = 0;
  bool assemblyLoaded_ = false;
  int assemblyRef_ = -1;  // the compiled chunk until it has run
};

}  // namespace engine
