#pragma once
// The rider and its look, vehicle and animation components, by name for scene and template files.
#include "platform/scene/ComponentRegistry.h"

void RegisterDeliveryComponentTypes(engine::ComponentRegistry& registry);
