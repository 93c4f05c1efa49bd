#pragma once
// The buildings the town camera glides to when a main-screen page closes: building, signing and
// upgrading queue the building concerned, and the camera goes to the last one queued.
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Object.h"
#include "town/Building.h"

class SceneFocusController : public SceneSingleton<SceneFocusController> {
 public:
  std::vector<engine::Ref<Building>> _buildings;

  // Centres the town camera smoothly on the last queued building that still exists, then empties
  // the queue; nothing when the queue is empty.
  void FocusOnBuilding();

 protected:
  void Awake() override;
};
