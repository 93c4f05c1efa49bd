#pragma once
// The mini-game's component types that scene and template files place.
namespace engine {
class ComponentRegistry;
}

void RegisterMergeGameComponentTypes(engine::ComponentRegistry& r);
