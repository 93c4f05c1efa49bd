#pragma once
// Scene-file types of the town's dressing and props: clouds, crowds, preview grid, canvas cards,
// floating rewards and the path follower.
#include "platform/scene/ComponentRegistry.h"

void RegisterTownComponentTypes(engine::ComponentRegistry& registry);
