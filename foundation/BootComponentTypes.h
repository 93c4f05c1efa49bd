#pragma once
// The game component types that scene files name and that the level load attaches.
#include <string>

namespace engine {
class ComponentRegistry;
}

void RegisterBootComponentTypes(engine::ComponentRegistry& registry);

// Everything the game needs before the first frame: its component types, its data folder and the
// screens the UI package manager attaches to the panels it builds.
void InstallBoot(engine::ComponentRegistry& registry, const std::string& dataFolder);
