#include "platform/core/Log.h"
#include "platform/script/ScriptDomain.h"

#include <gtest/gtest.h>
#include <lua.hpp>

using namespace engine;

TEST(ScriptDomainTest, SandboxEscapesAreContainedWithAClearError) {
  struct Case {
    const char* what;
    const char* code;
    const char* error;
  } cases[] = {
      {"io library", "io.open('/etc/passwd')", "global 'io'"},
      {"os.execute", "os.execute('true')", "global 'os'"},
      {"package", "package.loadlib('x', 'y')", "global 'package'"},
      {"debug", "debug.sethook()", "global 'debug'"},
      {"require", "require('io')", "global 'require'"},
      {"dofile", "dofile('/etc/passwd')", "global 'dofile'"},
      {"binary chunk through load",
       "local f, e = load('\\27Lua\\84\\0', 'x', 'b') assert(f, e)", "binary chunks are not allowed"},
      {"binary chunk through load without mode", "local f, e = load('\\27LuaT') assert(f, e)",
       "binary chunks are not allowed"},
      {"binary chunk through a reader",
       "local done = false local f, e = load(function() if done then return nil end done = true "
       "return '\\27LuaT\\0' end) assert(f, e)",
       "attempt to load a binary chunk"},
      {"string.dump", "string.dump(function() end)", "field 'dump'"},
      {"string.dump by method", "local s = 'x' s.dump(print)", "field 'dump'"},
      {"endless loop", "while true do end", "instruction limit exceeded"},
      {"endless loop behind pcall", "while true do pcall(function() while true do end end) end",
       "instruction limit exceeded"},
      {"endless loop in a coroutine", "coroutine.wrap(function() while true do end end)()",
       "instruction limit exceeded"},
      {"huge allocation", "local s = string.rep('x', 1 << 30)", "memory limit exceeded"},
      {"growing table", "local t = {} for i = 1, 1e9 do t[i] = i end", "memory limit exceeded"},
      {"collector switched off", "collectgarbage('stop')", "not available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptDomain domain({8u << 20, 5'000'000});
    ScriptResult r = domain.RunChunk(c.code, "escape");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // The domain is still usable afterwards.
    EXPECT_TRUE(domain.RunChunk("x = 1 + 1", "after").ok) << c.what;
  }
}

TEST(ScriptDomainTest, TextChunksRunAndBinaryChunksAreRefused) {
  ScriptDomain domain;
  EXPECT_TRUE(domain.RunChunk("local f = load('return 2 + 3') value = f()", "ok"));
  domain.PushPath("value");
  EXPECT_EQ(lua_tointeger(domain.State(), -1), 5);
  lua_pop(domain.State(), 1);
  ScriptResult r = domain.RunChunk(std::string("\x1bLua\x54\x00", 6), "bin");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("binary chunks are refused"), std::string::npos);
  r = domain.RunChunk("this is not lua", "broken");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("broken"), std::string::npos);
}

TEST(ScriptDomainTest, InvokeCallsStaticMethodsAndIgnoresMissingOnes) {
  LogCapture log;
  ScriptDomain domain;
  ASSERT_TRUE(domain.LoadAssembly("HotFix_Project = { Main = { StartGame = function() print('started', 1) end,"
                                  " Fail = function() error('boom') end } }",
                                  "HotFix_Project.lua\n"));
  EXPECT_TRUE(domain.Invoke("HotFix_Project.Main", "StartGame"));
  EXPECT_TRUE(log.Contains("started\t1"));
  EXPECT_TRUE(domain.Invoke("HotFix_Project.Main", "Missing"));
  EXPECT_TRUE(domain.Invoke("HotFix_Project.Other", "StartGame"));
  EXPECT_TRUE(domain.Invoke("Nothing.At.All", "StartGame"));
  ScriptResult r = domain.Invoke("HotFix_Project.Main", "Fail");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("boom"), std::string::npos);
}

TEST(ScriptDomainTest, NativeFunctionsAreCallableAndTheirExceptionsBecomeScriptErrors) {
  ScriptDomain domain;
  int calls = 0;
  domain.SetFunction("Native.Add", [&](lua_State* L) {
    ++calls;
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
  });
  domain.SetFunction("Native.Throw", [](lua_State*) -> int { throw std::runtime_error("native failure"); });
  ASSERT_TRUE(domain.RunChunk("sum = Native.Add(2, 40)", "call"));
  domain.PushPath("sum");
  EXPECT_EQ(lua_tointeger(domain.State(), -1), 42);
  lua_pop(domain.State(), 1);
  EXPECT_EQ(calls, 1);
  ScriptResult r = domain.RunChunk("Native.Throw()", "throw");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("native failure"), std::string::npos);
  ASSERT_TRUE(domain.RunChunk("ok, msg = pcall(Native.Throw)", "caught"));
  domain.PushPath("msg");
  EXPECT_STREQ(lua_tostring(domain.State(), -1), "native failure");
  lua_pop(domain.State(), 1);
}
