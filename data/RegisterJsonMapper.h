#pragma once
// The game's JSON converters (float as double, money as decimal text, time span as text) are part of
// the save writer's types; registering only records that it happened, and may run any number of times.
namespace RegisterJsonMapper {
void HelperRegister();
bool IsRegistered();
}  // namespace RegisterJsonMapper
