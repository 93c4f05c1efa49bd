#pragma once
// The town's presentation components and scene props, by name for scene and template files.
#include "platform/scene/ComponentRegistry.h"

void RegisterTownComponentTypes(engine::ComponentRegistry& registry);
