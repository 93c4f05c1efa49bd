#pragma once
// The developer harness and the scene tutorial's components by name, for scene and template files.
namespace engine {
class ComponentRegistry;
}

void RegisterTutorialComponentTypes(engine::ComponentRegistry& registry);
