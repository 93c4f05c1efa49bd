#pragma once
// JSON for scripts, worked directly on the script state: tables with string keys become objects
// (keys in byte order), sequences arrays; decoded texts become tables. All memory is the state's,
// under its ceiling and collected when a call fails; the work is charged to the call's budget
// and nesting is capped.
struct lua_State;

namespace engine::script {

constexpr int kJsonMaxDepth = 100;

// Json.Encode(value) -> text
int JsonEncode(lua_State* L);
// Json.Decode(text) -> value
int JsonDecode(lua_State* L);

}  // namespace engine::script
