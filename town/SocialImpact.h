#pragma once
// The town's road and advertising levels on "SceneObject"; the checks and upgrades come with the
// town's road and advertising pages.
#include "platform/core/Component.h"

class SocialImpact : public engine::Component {
public:
  // Gets or adds the manager on the level object; null while no level is loaded.
  static SocialImpact* Instance();

  // The current town's saved levels.
  int RoadLevel() const;
  int AdLevel() const;
};
