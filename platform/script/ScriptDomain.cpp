/*
 * Runs script text in one Lua state under limits on memory, instructions and wall-clock time. Work
 * from the host goes through Run or a compiled chunk into Call, which starts a fresh budget at the
 * outermost depth and turns any script error into a ScriptResult. The count hook and native
 * functions both report to Charge, which raises the limit error through RaiseSpent, while
 * Allocator holds the memory ceiling by refusing blocks. LoadAssembly only compiles its chunk and
 * parks it in the registry; the next Invoke runs it before looking up the method. Code that can
 * raise belongs inside Run, because an unprotected error ends in Panic and stops the process.
 */
#include "platform/script/ScriptDomain.h"

#include "platform/core/Log.h"
#include "platform/script/ScriptPatterns.h"

#include <lua.hpp>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr int kHookStep = 1000;
// Four bytes: the hex escape ends at 1b because 'L' is not a hex digit.
constexpr std::string_view kBinarySignature = "\x1bLua";
// Registry name of the metatable whose __gc destroys a NativeFn. OpenSandbox has to create it
// before SetFunction builds its first userdata.
const char* const kFunctionMeta = "morvenfold.function";

using NativeFn = std::function<int(lua_State*)>;

// A C++ exception may not unwind through the interpreter's frames: turn it into a script error
// once the handler's objects are gone. Each entry also checks the running call's deadline.
int CallNative(lua_State* L) {
  ScriptDomain::Charge(L, 1);
  auto* fn = static_cast<NativeFn*>(lua_touserdata(L, lua_upvalueindex(1)));
  bool failed = false;
  int results = 0;
  try {
    results = (*fn)(L);
  } catch (const std::exception& e) {
    // The state copies the text, so the message outlives the exception object.
    lua_pushstring(L, e.what());
    failed = true;
  } catch (...) {
    lua_pushliteral(L, "native error");
    failed = true;
  }
  if (failed) return lua_error(L);
  return results;
}

// Runs the destructor only: the memory block belongs to the interpreter, which frees it itself.
int CollectNative(lua_State* L) {
  static_cast<NativeFn*>(lua_touserdata(L, 1))->~NativeFn();
  return 0;
}

// load() for scripts: text only, whatever mode was asked for.
int SafeLoad(lua_State* L) {
  // Taken before anything is pushed, so that the results can be counted at the end as whatever
  // lies above the arguments.
  int args = lua_gettop(L);
  if (lua_type(L, 1) == LUA_TSTRING) {
    std::size_t len = 0;
    const char* s = lua_tolstring(L, 1, &len);
    // Reported as nil plus a message, the way the library's load reports a chunk it cannot
    // compile, so scripts need no pcall here.
    if (std::string_view(s, len).substr(0, kBinarySignature.size()) == kBinarySignature) {
      lua_pushnil(L);
      lua_pushliteral(L, "binary chunks are not allowed");
      return 2;
    }
  }
  // "b" is refused here, while "bt" passes and is narrowed to "t" below. The forced mode also
  // covers chunks delivered in pieces by a reader function, whose bytes the signature test above
  // does not see.
  if (args >= 3 && !lua_isnil(L, 3)) {
    const char* mode = luaL_checkstring(L, 3);
    if (std::string_view(mode).find('t') == std::string_view::npos) {
      lua_pushnil(L);
      lua_pushliteral(L, "binary chunks are not allowed");
      return 2;
    }
  }
  lua_pushvalue(L, lua_upvalueindex(1));  // the library's load
  lua_pushvalue(L, 1);
  if (args >= 2) lua_pushvalue(L, 2); else lua_pushnil(L);
  lua_pushliteral(L, "t");
  int passed = 3;
  // The library tells an absent environment from an explicit nil, which would become the chunk's
  // _ENV. The fourth argument is therefore handed on only when the script gave one.
  if (args >= 4) {
    lua_pushvalue(L, 4);
    ++passed;
  }
  lua_call(L, passed, LUA_MULTRET);
  return lua_gettop(L) - args;
}

int SafeCollectGarbage(lua_State* L) {
  std::string_view opt = luaL_optstring(L, 1, "collect");
  if (opt != "collect" && opt != "count" && opt != "step")
    return luaL_error(L, "collectgarbage option '%s' is not available to scripts", luaL_optstring(L, 1, "collect"));
  if (opt == "count") {
    // Whole kibibytes plus the remaining bytes as a fraction: 3 and 512 give 3.5.
    lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
    return 1;
  }
  lua_gc(L, opt == "collect" ? LUA_GCCOLLECT : LUA_GCSTEP, 0);
  lua_pushinteger(L, 0);
  return 1;
}

// The line is built in the state: a __tostring that fails unwinds no native object.
int Print(lua_State* L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&b, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&b);
  }
  luaL_pushresult(&b);
  std::size_t len = 0;
  const char* line = lua_tolstring(L, -1, &len);
  Log::Info(std::string_view(line, len));
  return 0;
}

// Called at the point of the error, before the stack unwinds, so the traceback still shows the
// failing frames; level 1 leaves out the handler itself. An error value that is no string or
// number, such as a table, is described by its type name.
int MessageHandler(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) msg = luaL_typename(L, 1);
  luaL_traceback(L, L, msg, 1);
  return 1;
}

// Every entry is protected, so this is never reached; should it be, the line says why the game
// stopped.
int Panic(lua_State* L) {
  const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)";
  Log::Error(std::string("[script] unprotected script error, stopping: ") + msg);
  std::abort();
}

// Warnings come from failing finalizers (and scripts' warn()): one line each.
void Warn(void* ud, const char* msg, int tocont) {
  // One warning may arrive in several pieces, with tocont set on all but the last. They are
  // gathered in `pending` and logged as one line when the last arrives. Only a whole single-piece
  // message starting with '@' counts as a control message.
  auto* pending = static_cast<std::string*>(ud);
  if (pending->empty() && !tocont && msg[0] == '@') return;  // control messages
  pending->append(msg);
  if (tocont) return;
  Log::Warning("[script] " + *pending);
  pending->clear();
}

// Lives in RunBody's frame and travels through the interpreter as a bare pointer, which stays
// valid because the protected call ends before that frame does.
struct Job {
  int (*body)(lua_State*, void*);
  void* context;
};

int Trampoline(lua_State* L) {
  auto* job = static_cast<Job*>(lua_touserdata(L, 1));
  // With the job gone from slot 1, the body finds its own arguments at 1..nargs.
  lua_remove(L, 1);
  return job->body(L, job->context);
}

// Leaves the value at a dotted path from the globals, or nil; indexing follows metamethods.
void PushGlobalPath(lua_State* L, std::string_view path) {
  lua_pushglobaltable(L);
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // A missing or non-table value midway ends the walk with nil: for "A.B.C" with A.B a number,
    // the lookup of C is never tried.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_pushlstring(L, part.data(), part.size());
    // May run a script's __index and raise, so callers have to be inside a protected call.
    lua_gettable(L, -2);
    lua_remove(L, -2);
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

std::string warnings;  // the warning being assembled (the interpreter runs on one thread)

}  // namespace

struct ScriptDomain::Allocator {
  std::size_t used = 0;
  std::size_t limit = 0;
  bool refused = false;

  static void* Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* self = static_cast<Allocator*>(ud);
    // For a new block the interpreter passes a kind of object in osize, not a size, so it must not
    // enter the count.
    std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
      std::free(ptr);
      self->used -= old;
      return nullptr;
    }
    // Only growth can be refused, since the interpreter relies on shrinking to succeed. With a
    // limit of 100 and 90 in use, growing a block from 20 to 40 would give 90 - 20 + 40 = 110 and
    // is refused; `used` keeps its value because the old block stays valid.
    if (nsize > old && self->used - old + nsize > self->limit) {
      self->refused = true;
      return nullptr;
    }
    void* block = std::realloc(ptr, nsize);
    if (block) self->used = self->used - old + nsize;
    return block;
  }
};

ScriptDomain::ScriptDomain(ScriptLimits limits) : limits_(std::move(limits)), allocator_(std::make_unique<Allocator>()) {
  // Has to come before lua_newstate, which already allocates: with the initial limit of 0 every
  // request would be refused.
  allocator_->limit = limits_.memoryBytes;
  L_ = lua_newstate(&Allocator::Alloc, allocator_.get());
  if (!L_) throw std::runtime_error("the script interpreter could not start within its memory limit");
  lua_atpanic(L_, Panic);
  lua_setwarnf(L_, Warn, &warnings);
  *static_cast<ScriptDomain**>(lua_getextraspace(L_)) = this;  // threads made later copy it
  // Opening the libraries allocates and can hit the ceiling. Inside Run that comes back as a
  // result instead of reaching Panic.
  ScriptResult opened = Run([this](lua_State*) {
    OpenSandbox();
    return 0;
  });
  if (!opened) {
    // A constructor that throws gets no destructor call, so the state is closed here.
    lua_close(L_);
    L_ = nullptr;
    throw std::runtime_error("the script interpreter could not start: " + opened.error);
  }
  lua_sethook(L_, &ScriptDomain::CountHook, LUA_MASKCOUNT, kHookStep);
}

ScriptDomain::~ScriptDomain() {
  if (!L_) return;
  // Finalizers run on close: they get a budget of their own, so that none can hold up the exit.
  StartBudget();
  // The allocator is still alive here, as members are destroyed after this body; closing the state
  // needs it to free its blocks.
  lua_close(L_);
}

ScriptDomain& ScriptDomain::From(lua_State* L) { return **static_cast<ScriptDomain**>(lua_getextraspace(L)); }

std::size_t ScriptDomain::MemoryInUse() const { return allocator_->used; }

void ScriptDomain::OpenSandbox() {
  static const luaL_Reg libs[] = {{LUA_GNAME, luaopen_base},         {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8},   {LUA_COLIBNAME, luaopen_coroutine}};
  for (const auto& lib : libs) {
    luaL_requiref(L_, lib.name, lib.func, 1);
    lua_pop(L_, 1);
  }
  lua_pushglobaltable(L_);
  for (const char* name : {"dofile", "loadfile", "require"}) {
    lua_pushnil(L_);
    lua_setfield(L_, -2, name);
  }
  // The library's own load survives only as SafeLoad's upvalue, out of reach by name.
  lua_getfield(L_, -1, "load");
  lua_pushcclosure(L_, SafeLoad, 1);
  lua_setfield(L_, -2, "load");
  lua_pushcfunction(L_, SafeCollectGarbage);
  lua_setfield(L_, -2, "collectgarbage");
  lua_pushcfunction(L_, Print);
  lua_setfield(L_, -2, "print");
  // Strings use this same table as their metatable's __index, so removing an entry here also
  // removes it from method calls such as s:dump().
  lua_getfield(L_, -1, LUA_STRLIBNAME);
  lua_pushnil(L_);
  lua_setfield(L_, -2, "dump");
  // The library's matcher runs in C where no instruction is counted: ours charges its steps.
  script::InstallBoundedPatterns(L_, lua_gettop(L_));
  lua_pop(L_, 2);
  // The metatable of native functions frees the callable it holds.
  luaL_newmetatable(L_, kFunctionMeta);
  lua_pushcfunction(L_, CollectNative);
  lua_setfield(L_, -2, "__gc");
  lua_pop(L_, 1);
}

std::chrono::steady_clock::time_point ScriptDomain::Now() const {
  return limits_.clock ? limits_.clock() : std::chrono::steady_clock::now();
}

// Called for an outermost entry and before closing. Nested calls must not come here, or a script
// could renew its budget by calling back through the host.
void ScriptDomain::StartBudget() {
  instructions_ = 0;
  budgetExceeded_ = false;
  spentByTime_ = false;
  allocator_->refused = false;
  deadline_ = Now() + limits_.timePerCall;
  lua_sethook(L_, &ScriptDomain::CountHook, LUA_MASKCOUNT, kHookStep);
}

// The first limit to be hit fixes the reason. Charge passes time = false on each later failure,
// yet after a missed deadline the message keeps naming the time limit because spentByTime_ is no
// longer changed.
void ScriptDomain::RaiseSpent(lua_State* L, bool time) {
  if (!budgetExceeded_) {
    budgetExceeded_ = true;
    spentByTime_ = time;
    // From now on every instruction fails, so that no pcall inside the script can swallow it.
    lua_sethook(L, &ScriptDomain::CountHook, LUA_MASKCOUNT, 1);
  }
  if (spentByTime_)
    luaL_error(L, "time limit exceeded (%d ms)", static_cast<int>(limits_.timePerCall.count()));
  luaL_error(L, "instruction limit exceeded (%d instructions)", static_cast<int>(limits_.instructionsPerCall));
  std::abort();  // luaL_error does not return
}

void ScriptDomain::Charge(lua_State* L, std::uint64_t steps) {
  ScriptDomain& self = From(L);
  self.instructions_ += steps;
  // Spending exactly the limit is allowed: with a limit of 5000, the hook's fifth call passes and
  // its sixth raises. Once exceeded, the budget fails every further charge until StartBudget
  // clears it.
  if (self.budgetExceeded_ || self.instructions_ > self.limits_.instructionsPerCall) self.RaiseSpent(L, false);
  if (self.Now() >= self.deadline_) self.RaiseSpent(L, true);
}

void ScriptDomain::CountHook(lua_State* L, lua_Debug*) {
  // Adds what has run since the last hook: 1000 instructions normally, one after RaiseSpent has
  // shortened the step.
  Charge(L, From(L).budgetExceeded_ ? 1 : kHookStep);
}

// The function and its arguments are consumed on every path, so callers never clean up after a
// failure.
ScriptResult ScriptDomain::Call(int nargs, int nresults) {
  if (depth_ == 0) StartBudget();
  if (!lua_checkstack(L_, 2)) {
    lua_pop(L_, nargs + 1);
    return {false, "stack overflow"};
  }
  // Index of the function: with 5 values on the stack and 2 arguments it is 3. The handler takes
  // that place and moves the function to 4, below which nothing is touched.
  int base = lua_gettop(L_) - nargs;
  lua_pushcfunction(L_, MessageHandler);
  lua_insert(L_, base);
  ++depth_;
  int status = lua_pcall(L_, nargs, nresults, base);
  --depth_;
  ScriptResult result;
  if (status != LUA_OK) {
    result.ok = false;
    // At the outermost level a refused allocation is reported as the memory limit even when the
    // final status is an ordinary error, for instance when the script caught the first failure and
    // raised another.
    if (status == LUA_ERRMEM || (allocator_->refused && depth_ == 0))
      result.error = "memory limit exceeded (" + std::to_string(limits_.memoryBytes) + " bytes)";
    else if (lua_type(L_, -1) == LUA_TSTRING)
      result.error = lua_tostring(L_, -1);
    else
      result.error = "script error";
    // A script can catch the limit error and fail with its own text. The prefix keeps the real
    // cause visible, as in "time limit exceeded: oops".
    if (budgetExceeded_ && result.error.find("limit exceeded") == std::string::npos)
      result.error = (spentByTime_ ? "time limit exceeded: " : "instruction limit exceeded: ") + result.error;
    lua_pop(L_, 1);
  }
  lua_remove(L_, base);
  // RaiseSpent may have left the hook firing on each instruction. A nested call leaves it so,
  // which makes the outer script fail too; only the outermost exit restores the normal step.
  if (depth_ == 0 && budgetExceeded_) lua_sethook(L_, &ScriptDomain::CountHook, LUA_MASKCOUNT, kHookStep);
  return result;
}

ScriptResult ScriptDomain::RunBody(Body body, void* context, int nargs, int nresults) {
  Job job{body, context};
  if (!lua_checkstack(L_, 3)) {
    // The function is not on the stack yet, so only the arguments are dropped.
    lua_pop(L_, nargs);
    return {false, "stack overflow"};
  }
  // With 5 values and 2 arguments base is 3: the trampoline goes to 4, the job to 5, and the
  // arguments move to 6 and 7. Neither push allocates, so nothing can raise before the protected
  // call begins.
  int base = lua_gettop(L_) - nargs;
  lua_pushcfunction(L_, Trampoline);
  lua_insert(L_, base + 1);
  lua_pushlightuserdata(L_, &job);
  lua_insert(L_, base + 2);
  return Call(nargs + 1, nresults);
}

// On success the compiled function is left on the stack for the caller; on failure nothing is.
ScriptResult ScriptDomain::Compile(std::string_view source, std::string_view chunkName) {
  if (source.substr(0, kBinarySignature.size()) == kBinarySignature)
    return {false, std::string(chunkName) + ": binary chunks are refused; only Lua source is accepted"};
  if (!lua_checkstack(L_, 1)) return {false, "stack overflow"};
  // The leading '=' makes the interpreter show the name as it stands in error lines instead of as
  // quoted source.
  std::string name = "=" + std::string(chunkName);
  int status = luaL_loadbufferx(L_, source.data(), source.size(), name.c_str(), "t");
  if (status != LUA_OK) {
    ScriptResult r{false, status == LUA_ERRMEM ? "memory limit exceeded"
                          : lua_type(L_, -1) == LUA_TSTRING ? lua_tostring(L_, -1) : "cannot compile"};
    lua_pop(L_, 1);
    return r;
  }
  return {};
}

ScriptResult ScriptDomain::RunChunk(std::string_view source, std::string_view chunkName) {
  ScriptResult r = Compile(source, chunkName);
  if (!r) return r;
  return Call(0, 0);
}

ScriptResult ScriptDomain::LoadAssembly(std::string_view code, std::string_view symbols) {
  std::string name = "HotFix_Project";
  if (!symbols.empty()) {
    // Only the first line counts, without trailing blanks or '\r': "Main.lua\r\nmore" gives
    // "Main.lua". An empty line or one of 200 bytes or more keeps the default name.
    std::string_view first = symbols.substr(0, symbols.find('\n'));
    while (!first.empty() && (first.back() == '\r' || first.back() == ' ')) first.remove_suffix(1);
    if (!first.empty() && first.size() < 200) name = std::string(first);
  }
  // Compiled before the old reference is touched, so text that does not compile leaves a waiting
  // assembly in place.
  ScriptResult r = Compile(code, name);
  if (!r) return r;
  int old = assemblyRef_;
  // Cleared before the old slot is released, so a failure below cannot leave a reference to a
  // freed slot.
  assemblyRef_ = -1;
  int kept = -1;
  r = Run(
      [old, &kept](lua_State* L) {
        if (old >= 0) luaL_unref(L, LUA_REGISTRYINDEX, old);
        // Pops the compiled chunk, passed in as argument 1. Storing it can allocate and so raise,
        // which is why it happens inside Run.
        kept = luaL_ref(L, LUA_REGISTRYINDEX);
        return 0;
      },
      1, 0);
  if (!r) return r;
  assemblyRef_ = kept;
  assemblyLoaded_ = true;
  return r;
}

ScriptResult ScriptDomain::RunAssembly() {
  if (assemblyRef_ < 0) return {};
  int ref = assemblyRef_;
  assemblyRef_ = -1;  // runs once, even when it fails
  return Run([ref](lua_State* L) {
    // Pushed before its slot is released, so the stack keeps the function alive while it runs.
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    lua_call(L, 0, 0);
    return 0;
  });
}

void ScriptDomain::PushPath(std::string_view path) {
  ScriptResult r = Run(
      [path](lua_State* L) {
        PushGlobalPath(L, path);
        return 1;
      },
      0, 1);
  // A failed Run leaves nothing, so nil stands in and the caller finds one value either way,
  // provided the stack can grow.
  if (!r && lua_checkstack(L_, 1)) lua_pushnil(L_);
}

ScriptResult ScriptDomain::Invoke(std::string_view typeName, std::string_view method) {
  // Set-up is a call of its own, so at the outermost level it and the method each get a full
  // budget.
  if (ScriptResult r = RunAssembly(); !r) {
    Log::Error("[script] the hot-fix assembly failed to set up: " + r.error);
    return r;
  }
  // The lookup runs inside the call too: the script's tables may have metamethods.
  ScriptResult r = Run([typeName, method](lua_State* L) {
    PushGlobalPath(L, typeName);
    if (!lua_istable(L, -1)) return 0;
    lua_pushlstring(L, method.data(), method.size());
    lua_gettable(L, -2);
    // Only real functions are called; a table with __call is treated like a missing method.
    if (!lua_isfunction(L, -1)) return 0;
    lua_call(L, 0, 0);
    return 0;
  });
  if (!r) Log::Error("[script] " + std::string(typeName) + "." + std::string(method) + " failed: " + r.error);
  return r;
}

void ScriptDomain::SetFunction(std::string_view path, std::function<int(lua_State*)> fn) {
  // Raw access: what the host registers does not go through the script's metamethods.
  ScriptResult r = Run([path, &fn](lua_State* L) {
    lua_pushglobaltable(L);
    std::size_t start = 0;
    while (true) {
      std::size_t dot = path.find('.', start);
      std::string_view part =
          path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
      lua_pushlstring(L, part.data(), part.size());
      if (dot == std::string_view::npos) {
        // The memory is obtained before the callable is moved, so a refused allocation leaves `fn`
        // untouched. The metatable follows construction, so __gc never meets raw memory. The
        // closure then holds the userdata as its upvalue, keeping the callable alive as long as
        // the function.
        void* mem = lua_newuserdatauv(L, sizeof(NativeFn), 0);
        new (mem) NativeFn(std::move(fn));
        luaL_setmetatable(L, kFunctionMeta);
        lua_pushcclosure(L, CallNative, 1);
        lua_rawset(L, -3);
        return 0;
      }
      lua_pushvalue(L, -1);
      lua_rawget(L, -3);
      // Whatever non-table value stood midway is replaced by a new table, stored in its parent
      // under the same key.
      if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, -5);
      }
      // Drops the key and then the parent, so each round starts with just the current table on
      // top.
      lua_remove(L, -2);
      lua_remove(L, -2);
      start = dot + 1;
    }
  });
  if (!r) Log::Error("[script] could not register " + std::string(path) + ": " + r.error);
}

}  // namespace engine
