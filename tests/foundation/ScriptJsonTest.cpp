/*
 * Runs the script-side Json functions inside a real script domain and compares their results or
 * error texts with tables of cases. The cases cover value conversion, rejected input with the
 * nesting limit, and behaviour under memory and instruction limits. JsonDomain sets up the runtime
 * once per test, and the cases of a test share that domain, so a failed chunk must leave it usable
 * for the next one.
 */
#include "foundation/LoadScriptRuntime.h"
#include "platform/script/ScriptDomain.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

// A domain with the hot-fix runtime, and the text a script expression gives.
struct JsonDomain {
  explicit JsonDomain(engine::ScriptLimits limits = {}) : domain(std::make_shared<engine::ScriptDomain>(limits)) {
    LoadScriptRuntime::InitializeScriptRuntime(domain);
  }
  // Stores the text of the expression in the script global result, which the next call overwrites.
  // When the chunk fails, the error comes back and out stays as it was.
  engine::ScriptResult Eval(const std::string& expr, std::string& out) {
    engine::ScriptResult r = domain->RunChunk("result = tostring(" + expr + ")", "json");
    if (!r) return r;
    domain->PushPath("result");
    // Copied before the pop, because Lua guarantees the pointer no longer than the value is on the
    // stack.
    out = lua_tostring(domain->State(), -1);
    lua_pop(domain->State(), 1);
    return r;
  }
  std::shared_ptr<engine::ScriptDomain> domain;
};

}  // namespace

TEST(ScriptJsonTest, EncodesAndDecodesScriptValues) {
  // The cases fix these rules: object keys come out sorted, an empty table is an object, NaN and
  // functions become null, and a number key beside string keys is dropped. Whole floats keep their
  // .0, so 7 and 7.0 stay apart, and 9223372036854775808, one above the largest integer, decodes
  // to a float.
  struct Case {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"Json.Encode({b = 1, a = {1, 2, 'x'}, c = true, d = false})", R"({"a":[1,2,"x"],"b":1,"c":true,"d":false})"},
      {"Json.Encode({})", "{}"},
      {"Json.Encode({1.5, 100.0, -0.25, 1e20, 0/0})", "[1.5,100.0,-0.25,1e+20,null]"},
      {"Json.Encode('quote \" slash \\\\ tab \\t nl \\n bell \\7 中文')",
       R"("quote \" slash \\ tab \t nl \n bell \u0007 中文")"},
      {"Json.Encode({f = print, [5] = 'number key'})", R"({"f":null})"},
      {"Json.Decode('{\"a\": [1, 2.5, \"x\", true, null, {\"b\": -3}]}').a[6].b", "-3"},
      {"math.type(Json.Decode('[7]')[1]) .. ' ' .. math.type(Json.Decode('[7.0]')[1])", "integer float"},
      {"Json.Decode('9223372036854775808')", "9.2233720368548e+18"},
      {"Json.Decode('\"\\\\u00e9\\\\ud83d\\\\ude00\\\\n\"')", "é😀\n"},
      {"Json.Decode(' \"x\" ')", "x"},
      {"Json.Decode(Json.Encode({k = {v = {1, {w = 'deep'}}}})).k.v[2].w", "deep"},
  };
  JsonDomain json;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    std::string out;
    engine::ScriptResult r = json.Eval(c.expr, out);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(out, c.expected);
  }
}

TEST(ScriptJsonTest, BadTextsAndDeepNestingFailWithAClearError) {
  // Opens and closes 99 arrays, which is within the limit and has to succeed.
  std::string deep100 = "string.rep('[', 99) .. string.rep(']', 99)";
  // Byte positions count from zero: in [1] x the stray x is at 4. Of 200000 opening brackets the
  // 101st, at byte 100, is the first that goes too deep. Encoding has the same limit, which is
  // also what stops a table that contains itself.
  struct Case {
    const char* what;
    std::string code;
    const char* error;  // empty: succeeds
  } cases[] = {
      {"not JSON", "Json.Decode('{\"a\":')", "Json.Decode: unexpected end of text at byte 5"},
      {"trailing text", "Json.Decode('[1] x')", "unexpected text after the value at byte 4"},
      {"bad escape", "Json.Decode('\"\\\\q\"')", "bad escape"},
      {"control character", "Json.Decode('\"a\\nb\"')", "control character"},
      {"invalid UTF-8", "Json.Decode('\"\\255\"')", "invalid UTF-8"},
      {"lone surrogate", "Json.Decode('\"\\\\ud800\"')", "lone surrogate"},
      {"leading zero", "Json.Decode('01')", "unexpected text after the value"},
      {"99 levels", "Json.Decode(" + deep100 + ")", ""},
      {"deep arrays", "Json.Decode(string.rep('[', 200000) .. string.rep(']', 200000))",
       "nesting deeper than 100 levels at byte 100"},
      {"deep objects", "Json.Decode(string.rep('{\"a\":', 200000))", "nesting deeper than 100 levels"},
      {"a cycle", "local t = {} t.self = t Json.Encode(t)", "Json.Encode: nesting deeper than 100 levels"},
      {"a cycle through an array", "local t = {} t[1] = {t} Json.Encode(t)", "nesting deeper than 100 levels"},
      {"64 levels", "local t = {} for i = 1, 64 do t = {t} end Json.Encode(t)", ""},
      {"101 levels", "local t = {} for i = 1, 101 do t = {t} end Json.Encode(t)", "nesting deeper than 100 levels"},
      {"invalid UTF-8 out", "Json.Encode('\\255')", "not valid UTF-8"},
  };
  JsonDomain json;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ScriptResult r = json.domain->RunChunk(c.code, "json");
    // An empty error text marks a case that must succeed, so the failure checks are skipped.
    if (*c.error == 0) {
      EXPECT_TRUE(r) << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok);
    // Looks for a part of the message, so a case may leave out the prefix or the position.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // A script can catch it like any other error.
    EXPECT_TRUE(json.domain->RunChunk("local ok = pcall(function() " + c.code + " end) assert(not ok)", "caught"));
  }
}

TEST(ScriptJsonTest, WorkStaysUnderTheScriptsMemoryCeilingAndIsFreedOnError) {
  // Allows 8 MiB of memory and 50 million instructions.
  JsonDomain json({8u << 20, 50'000'000});
  // A full collection clears the garbage of the setup, so the baseline holds just what is still in
  // use.
  lua_gc(json.domain->State(), LUA_GCCOLLECT, 0);
  std::size_t before = json.domain->MemoryInUse();
  // The first case grows tenfold with each of 12 rounds while adding one small table per round.
  // The second turns about two million characters into 1,000,001 values.
  struct Case {
    const char* what;
    const char* code;
  } cases[] = {
      // Each level holds the one below ten times: small in the script, 10^12 values as text.
      {"shared subtables",
       "local t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10} for i = 1, 12 do local n = {} for j = 1, 10 do n[j] = t end "
       "t = n end Json.Encode(t)"},
      {"a large array", "Json.Decode('[' .. ('1,'):rep(1000000) .. '1]')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ScriptResult r = json.domain->RunChunk(c.code, "json");
    EXPECT_FALSE(r.ok);
    // Either limit may be the one that stops the work, so both messages are accepted.
    EXPECT_TRUE(r.error.find("memory limit exceeded") != std::string::npos ||
                r.error.find("instruction limit exceeded") != std::string::npos)
        << r.error;
    lua_gc(json.domain->State(), LUA_GCCOLLECT, 0);
    // Allows 64 KiB above the baseline. That baseline is not taken again between the cases, so
    // memory kept by the first would also count against the second.
    EXPECT_LT(json.domain->MemoryInUse(), before + (64u << 10));
  }
}
