/*
 * A variable set to the empty string counts as unset, so SDL_VIDEODRIVER="" names no display.
 */
#include "platform/app/DisplayBackend.h"

#include <cstdlib>

namespace engine {

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace engine
