#pragma once
// The SDL2 window back end, made by the application when the game runs with a window.
#include <memory>

#include "platform/app/DisplayBackend.h"

namespace engine {

std::unique_ptr<DisplayBackend> MakeWindowBackend();

}  // namespace engine
