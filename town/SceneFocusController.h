#pragma once
// The buildings the town camera glides to when a main-screen page closes; the glide comes with the
// town building page.
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Object.h"
#include "town/Building.h"

class SceneFocusController : public SceneSingleton<SceneFocusController> {
public:
  std::vector<engine::Ref<Building>> buildings;
};
