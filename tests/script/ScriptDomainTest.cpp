/*
 * Exercises a Lua domain that runs script under limits on memory, instructions and time. Code
 * enters through RunChunk, LoadAssembly or Invoke, and failures come back as a ScriptResult with
 * ok and an error text, not as C++ exceptions. To see what a script did, the tests let it set
 * globals and read them with PushPath, which leaves one value on the Lua stack for the caller to
 * pop. Limits are given as memory first, then instructions, with an optional clock, and the tests
 * also check that a domain keeps working after a call has failed.
 */
#include "platform/core/Log.h"
#include "platform/script/ScriptDomain.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <memory>

using namespace engine;

TEST(ScriptDomainTest, SandboxEscapesAreContainedWithAClearError) {
  struct Case {
    const char* what;
    const char* code;
    // A fragment that the error must contain. For a library that is left out, Lua names the nil
    // global being indexed or called, so "global 'io'" shows that the name does not exist in the
    // domain.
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
    // Each case gets a fresh domain with 8 MiB and 5 million instructions, low enough for loops
    // and growing tables to stop quickly. The 1 << 30 byte string alone is 128 times the memory
    // limit.
    ScriptDomain domain({8u << 20, 5'000'000});
    ScriptResult r = domain.RunChunk(c.code, "escape");
    // This holds for the loop around pcall as well: catching the limit error must not let the
    // script carry on.
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // The domain is still usable afterwards.
    EXPECT_TRUE(domain.RunChunk("x = 1 + 1", "after").ok) << c.what;
  }
}

TEST(ScriptDomainTest, TextChunksRunAndBinaryChunksAreRefused) {
  ScriptDomain domain;
  EXPECT_TRUE(domain.RunChunk("local f = load('return 2 + 3') value = f()", "ok"));
  // Pushes the global's value on the stack; the pop below keeps the stack balanced for the next
  // call.
  domain.PushPath("value");
  EXPECT_EQ(lua_tointeger(domain.State(), -1), 5);
  lua_pop(domain.State(), 1);
  // The length is passed explicitly because the last byte is a zero, at which a plain C string
  // would end. ESC followed by "Lua" is the signature of precompiled Lua chunks.
  ScriptResult r = domain.RunChunk(std::string("\x1bLua\x54\x00", 6), "bin");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("binary chunks are refused"), std::string::npos);
  r = domain.RunChunk("this is not lua", "broken");
  EXPECT_FALSE(r.ok);
  // The chunk name given to RunChunk is part of a syntax error's message.
  EXPECT_NE(r.error.find("broken"), std::string::npos);
}

TEST(ScriptDomainTest, InvokeCallsStaticMethodsAndIgnoresMissingOnes) {
  LogCapture log;
  ScriptDomain domain;
  ASSERT_TRUE(domain.LoadAssembly("HotFix_Project = { Main = { StartGame = function() print('started', 1) end,"
                                  " Fail = function() error('boom') end } }",
                                  "HotFix_Project.lua\n"));
  EXPECT_TRUE(domain.Invoke("HotFix_Project.Main", "StartGame"));
  // Script output from print arrives in the log, its arguments separated by a tab as in standard
  // Lua.
  EXPECT_TRUE(log.Contains("started\t1"));
  // A missing entry counts as success, whichever part is absent: the method, the type within an
  // existing table, or the very first name. Only a method that exists and raises an error gives a
  // failure.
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
  // The dotted name makes the function a field of a global table Native. As with any Lua C
  // function, the return value is the number of results left on the stack.
  domain.SetFunction("Native.Add", [&](lua_State* L) {
    ++calls;
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
  });
  // The exception has to be turned into a Lua error at the boundary. Outside pcall it ends the
  // chunk, and inside pcall the script can catch it like any other error.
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
  // Compared whole: the script sees the exception's text alone, with no chunk name or line in
  // front.
  EXPECT_STREQ(lua_tostring(domain.State(), -1), "native failure");
  lua_pop(domain.State(), 1);
}

TEST(ScriptDomainTest, MetamethodsOnTheGlobalsCannotTakeTheHostDown) {
  // The host looks its entries up in the script's own tables; a trap or an endless loop there is
  // a script error of that entry, and the domain goes on.
  for (const char* trap : {"setmetatable(_G, {__index = function(t, k) error('trap ' .. tostring(k)) end})",
                           "setmetatable(_G, {__index = function(t, k) while true do end end})"}) {
    SCOPED_TRACE(trap);
    LogCapture log;
    // The instruction limit is what ends the lookup in the second trap, whose __index never
    // returns.
    ScriptDomain domain({8u << 20, 5'000'000});
    ASSERT_TRUE(domain.LoadAssembly(trap, ""));
    // The global does not exist, so the lookup runs into __index. A merely missing entry would
    // count as success, but here the lookup itself fails, and that is reported as an error.
    ScriptResult r = domain.Invoke("HotFix_Project.Main", "StartGame");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(log.Contains("[script] HotFix_Project.Main.StartGame failed: ")) << r.error;
    // Even when the lookup fails, PushPath pushes exactly one value, nil, so callers can pop
    // without checking.
    domain.PushPath("Missing.Type");
    EXPECT_TRUE(lua_isnil(domain.State(), -1));
    lua_pop(domain.State(), 1);
    int calls = 0;
    // The comma expression counts the call and then returns 0, meaning no results for Lua.
    domain.SetFunction("Native.Count", [&](lua_State*) { return ++calls, 0; });
    // rawget bypasses __index, so finding the table this way shows that SetFunction stored it in
    // _G itself.
    EXPECT_TRUE(domain.RunChunk("rawget(_G, 'Native').Count()", "after"));
    EXPECT_EQ(calls, 1);
    // None of the failed lookups may leave anything behind on the stack.
    EXPECT_EQ(lua_gettop(domain.State()), 0);
  }
}

TEST(ScriptDomainTest, LibraryPatternSearchIsChargedToTheBudget) {
  // Thirty lazy "a-" items followed by a "b" that the subject lacks: the matcher would try a vast
  // number of ways to split the 3000 letters before giving up. All of that happens within one
  // library call, where counting the script's own instructions would hardly notice it.
  const char* bomb = "string.rep('a', 3000), string.rep('a-', 30) .. 'b'";
  for (std::string code : {std::string("string.find(") + bomb + ")", std::string("pcall(string.match, ") + bomb + ")",
                           std::string("local s = string.rep('a', 3000) s:gsub(string.rep('a-', 30) .. 'b', '')"),
                           std::string("for w in string.gmatch(") + bomb + ") do end"}) {
    SCOPED_TRACE(code);
    ScriptDomain domain({8u << 20, 5'000'000});
    // The appended assignment shows whether the script went on. In the pcall variant it would be
    // reached if the limit error could be caught.
    ScriptResult r = domain.RunChunk(code + " done = true", "pattern");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("instruction limit exceeded"), std::string::npos) << r.error;
    domain.PushPath("done");
    EXPECT_TRUE(lua_isnil(domain.State(), -1));
    lua_pop(domain.State(), 1);
  }
}

TEST(ScriptDomainTest, PatternFunctionsKeepTheLibrarysResults) {
  struct Case {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"string.find('hello world', 'o w')", "5 7"},
      {"string.find('a+b', '+', 1, true)", "2 2"},
      {"string.find('key = value', '(%w+)%s*=%s*(%w+)')", "1 11 key value"},
      {"string.find('abc', 'x')", "nil"},
      {"string.find('abc', 'b', -1)", "nil"},
      {"string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
      {"string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
      {"string.match('THE (quick) fox', '%f[%a]%a+')", "THE"},
      {"string.match('hello', '()ll()')", "3 5"},
      {"string.match('2024-05-06', '(%d+)-(%d+)-(%d+)')", "2024 05 06"},
      {"string.match('aaa', 'a-b')", "nil"},
      {"string.match('abab', '(ab)%1')", "ab"},
      {"string.gsub('hello world', '(%w+)', '<%1>')", "<hello> <world> 2"},
      {"string.gsub('abc', '', '-')", "-a-b-c- 4"},
      {"string.gsub('abc', '%w', {a = 'x', b = false})", "xbc 3"},
      {"string.gsub('abc', '%w', function(c) return c:upper() end, 2)", "ABc 2"},
      {"string.gsub('x = 1', '^x', 'y')", "y = 1 1"},
      {"('a,b,,c'):gsub(',', ';')", "a;b;;c 3"},
  };
  ScriptDomain domain;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    // table.pack keeps the number of results in r.n, so nil results are not lost, and all of them
    // are joined with spaces. For example, string.gsub('abc', '', '-') matches at 4 positions and
    // gives "-a-b-c- 4".
    std::string code = std::string("local r = table.pack(") + c.expr +
                       ") local t = {} for i = 1, r.n do t[i] = tostring(r[i]) end result = table.concat(t, ' ')";
    ASSERT_TRUE(domain.RunChunk(code, "pattern"));
    domain.PushPath("result");
    EXPECT_STREQ(lua_tostring(domain.State(), -1), c.expected);
    lua_pop(domain.State(), 1);
  }
  std::string words;
  // Two captures per match must arrive as two loop variables, so 'a=1, b=2' becomes "a1,b2".
  ASSERT_TRUE(domain.RunChunk("local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
                              "t[#t + 1] = k .. v end words = table.concat(t, ',')",
                              "gmatch"));
  domain.PushPath("words");
  EXPECT_STREQ(lua_tostring(domain.State(), -1), "a1,b2");
  lua_pop(domain.State(), 1);
  // Faulty patterns and replacements must raise errors in the standard library's wording. They are
  // searched for as fragments, since Lua puts the chunk name and line in front.
  for (auto [bad, error] : {std::pair{"string.find('a', '%')", "malformed pattern (ends with '%')"},
                            std::pair{"string.find('a', '[a')", "malformed pattern (missing ']')"},
                            std::pair{"string.gsub('a', 'a', '%2')", "invalid capture index %2"}}) {
    ScriptResult r = domain.RunChunk(bad, "bad");
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
  }
}

TEST(ScriptDomainTest, FinalizersAtCloseRunUnderABudgetOfTheirOwn) {
  // Declared outside the inner block so that it still captures while the domain is being closed.
  LogCapture log;
  {
    ScriptDomain domain({8u << 20, 5'000'000});
    // The global keeps the object reachable, so its finalizer runs at close and not earlier. The
    // chunk itself only sets it up and succeeds; the costly search starts when the domain is
    // destroyed.
    ASSERT_TRUE(domain.RunChunk("KEEP = setmetatable({}, {__gc = function() "
                                "string.find(string.rep('a', 3000), string.rep('a-', 30) .. 'b') end})",
                                "armed"));
  }  // closing must return
  // At close there is no caller to hand a ScriptResult to, so the error shows up in the log.
  EXPECT_TRUE(log.Contains("instruction limit exceeded"));
}

TEST(ScriptDomainTest, WallClockDeadlineStopsCallsThatCountFewInstructions) {
  using namespace std::chrono;
  // A time point that moves only when the test moves it. It is shared by both clocks and the
  // native function, so the outcome does not depend on the machine's speed.
  auto now = std::make_shared<steady_clock::time_point>(steady_clock::time_point{});
  // An instruction limit of 10^12 is far out of reach here, which leaves the deadline as the only
  // thing that can stop a call.
  ScriptLimits limits(8u << 20, 1'000'000'000'000ull);
  limits.clock = [now] { return *now; };
  // Read by the instruction hook: every reading moves the clock on by 10 ms.
  ScriptDomain ticking(limits);
  // A copy, so ticking keeps a clock that stands still between explicit moves, while hooked gets
  // one that advances with every reading.
  ScriptLimits autoClock = limits;
  autoClock.clock = [now] { return *now += milliseconds(10); };
  ScriptDomain hooked(autoClock);
  // At 10 ms per reading the 2000 ms are used up after about 200 readings, long before the loop's
  // 1e9 rounds are done.
  ScriptResult r = hooked.RunChunk("local n = 0 for i = 1, 1e9 do n = n + i end", "loop");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("time limit exceeded (2000 ms)"), std::string::npos) << r.error;
  // The shared time never goes back, so this succeeds only because the deadline is counted from
  // the start of each call.
  EXPECT_TRUE(hooked.RunChunk("x = 1", "next call has its own deadline"));

  // Read by native functions on entry: time passing inside native code ends the call at the next one.
  ticking.SetFunction("Clock.Wait", [now](lua_State*) {
    *now += milliseconds(1500);
    return 0;
  });
  // The first wait moves the time to 1500 ms, still within 2000. The second, inside pcall, enters
  // at 1500 and moves it to 3000. The third finds the deadline passed on entry and ends the chunk
  // before reached is set.
  r = ticking.RunChunk("Clock.Wait() pcall(Clock.Wait) Clock.Wait() reached = true", "native");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("time limit exceeded"), std::string::npos) << r.error;
  ticking.PushPath("reached");
  EXPECT_TRUE(lua_isnil(ticking.State(), -1));
  lua_pop(ticking.State(), 1);
}
