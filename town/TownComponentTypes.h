#pragma once
// Scene-file types of the town's dressing: clouds, crowds, preview grid and the canvas cards.
#include "platform/scene/ComponentRegistry.h"

void RegisterTownComponentTypes(engine::ComponentRegistry& registry);
