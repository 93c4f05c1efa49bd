#pragma once
// The game component types that scene files name and that the level load attaches.
#include <string>

namespace engine {
class ComponentRegistry;
}

void RegisterBootComponentTypes(engine::ComponentRegistry& registry);

// Everything the game needs before the first frame: its component types and its data folder.
void InstallBoot(engine::ComponentRegistry& registry, const std::string& dataFolder);
