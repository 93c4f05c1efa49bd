#pragma once
// The level's advertising scenery: every stage up to the advertising level's stage shows in the town,
// and a stage once added stays until the level ends. Nothing of it is saved.
#include <map>

#include "incidents/AdvertingType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class IAdvertising;

class AdvertisingMgr : public engine::Component {
public:
  // Gets or adds the manager on the level object; null while no level is loaded.
  static AdvertisingMgr* Instance();

  AdvertingType Stage = AdvertingType::Null;  // the stage shown from the start
  // The stages added, each with its scenery (none for a value outside the four stages).
  std::map<AdvertingType, engine::Ref<IAdvertising>> advs;

  // Adds one stage's scenery; a stage already added adds nothing.
  void AddAdverting(AdvertingType type);
  // The stage as the advertising level alone gives it: level / 5 + 1.
  void CalulateAdType();

protected:
  void Start() override;
};
