#pragma once
// The string library's pattern functions (find, match, gmatch, gsub) with the library's own
// semantics, but charging their matching steps to the script domain's budget: a pattern that
// backtracks without end is stopped like an endless loop.
struct lua_State;

namespace engine::script {

// Replaces the four functions in the string library table at `stringTable`.
void InstallBoundedPatterns(lua_State* L, int stringTable);

}  // namespace engine::script
