#pragma once
// The hot-fix script domain: one sandboxed Lua 5.4 state. Scripts see the base, string (without
// dump), table, math, utf8 and coroutine libraries and whatever the host registers; never io,
// os, package, debug or binary chunks. Every entry from native code is a protected call under an
// instruction budget and a wall-clock deadline, and the state lives under a memory ceiling; each
// ends the running script with a clear error. Library and host code that works in C (pattern
// matching, JSON) charges its steps to the same budget.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

struct lua_State;
struct lua_Debug;

namespace engine {

struct ScriptLimits {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  ScriptLimits() = default;
  ScriptLimits(std::size_t memory, std::uint64_t instructions) : memoryBytes(memory), instructionsPerCall(instructions) {}
  std::size_t memoryBytes = 64u << 20;
  std::uint64_t instructionsPerCall = 200'000'000;
  std::chrono::milliseconds timePerCall{2000};
  Clock clock;  // the steady clock when empty; tests give their own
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

  // Runs `body(L)` as a protected call, like Call: whatever it does to the state, an error it
  // raises (a metamethod, the memory ceiling, the budget) ends it and comes back as the result.
  // It sees the top `nargs` values as its arguments 1..nargs and its return value says how many
  // values it leaves. A script error unwinds it without running destructors, so it may not hold
  // C++ objects with destructors across Lua calls.
  template <typename F>
  ScriptResult Run(F&& body, int nargs = 0, int nresults = 0) {
    using Fn = std::remove_reference_t<F>;
    return RunBody([](lua_State* L, void* context) { return (*static_cast<Fn*>(context))(L); },
                   const_cast<void*>(static_cast<const void*>(&body)), nargs, nresults);
  }

  // Pushes the value at a dotted global path, or nil (also when a metamethod on the way fails).
  void PushPath(std::string_view path);
  // Sets a native function at a dotted global path, making the tables on the way. It runs under
  // the caller's budget; a script error it raises must leave no C++ object with a destructor alive
  // (throw a C++ exception instead, which becomes a script error once the function has returned),
  // and its working memory belongs in the state (buffers, userdata), under the ceiling.
  void SetFunction(std::string_view path, std::function<int(lua_State*)> fn);

  // Charges `steps` of native work to the running call's budget and checks its deadline; raises
  // the script error when either is spent. Only from code running inside a call.
  static void Charge(lua_State* L, std::uint64_t steps);

  static ScriptDomain& From(lua_State* L);

private:
  using Body = int (*)(lua_State*, void*);
  ScriptResult RunBody(Body body, void* context, int nargs, int nresults);
  void StartBudget();
  std::chrono::steady_clock::time_point Now() const;
  [[noreturn]] void RaiseSpent(lua_State* L, bool time);
  ScriptResult Compile(std::string_view source, std::string_view chunkName);
  ScriptResult RunAssembly();

  struct Allocator;
  static void CountHook(lua_State* L, lua_Debug* ar);
  void OpenSandbox();

  ScriptLimits limits_;
  std::unique_ptr<Allocator> allocator_;
  lua_State* L_ = nullptr;
  std::uint64_t instructions_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
  bool budgetExceeded_ = false;
  bool spentByTime_ = false;
  int depth_ = 0;
  bool assemblyLoaded_ = false;
  int assemblyRef_ = -1;  // the compiled chunk until it has run
};

}  // namespace engine
