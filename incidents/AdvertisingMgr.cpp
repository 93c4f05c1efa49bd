/*
 * Turns the advertising level into a stage and puts the matching scenery on this component's own
 * node. CalulateAdType only writes Stage; Start reads it once and adds the stages from 1 up to it,
 * so a Stage written later shows nothing until AddAdverting is called.
 */
#include "incidents/AdvertisingMgr.h"

#include <string>

#include "foundation/SceneHelper.h"
#include "incidents/AircraftAdv.h"
#include "incidents/AirshipAdv.h"
#include "incidents/LeafletsAdv.h"
#include "incidents/TruckAdv.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "town/SocialImpact.h"

AdvertisingMgr* AdvertisingMgr::Instance() { return SceneHelper::GetOrAddComponent<AdvertisingMgr>(); }

// Stages set before the first frame show from the start, lowest first.
void AdvertisingMgr::Start() {
  for (int t = 1; t <= static_cast<int>(Stage); ++t) AddAdverting(static_cast<AdvertingType>(t));
}

void AdvertisingMgr::AddAdverting(AdvertingType type) {
  if (advs.contains(type)) return;
  IAdvertising* added = nullptr;
  engine::Node* node = GetNode();
  switch (type) {
    case AdvertingType::Leaflets: added = node->AddComponent<LeafletsAdv>(); break;
    case AdvertingType::Truck: added = node->AddComponent<TruckAdv>(); break;
    case AdvertingType::Aircraft: added = node->AddComponent<AircraftAdv>(); break;
    case AdvertingType::Airship: added = node->AddComponent<AirshipAdv>(); break;
    default: break;
  }
  // Recorded even when null, so a value outside the four stages is also handled only once.
  advs[type] = added;
  if (!added) return;
  added->type = type;
  engine::Log::Info("Advertising scenery: stage " + std::to_string(static_cast<int>(type)) + " added");
}

void AdvertisingMgr::CalulateAdType() {
  SocialImpact* social = SocialImpact::Instance();
  const int level = social ? social->AdLevel() : 0;
  // Integer division: level 12 gives 12 / 5 + 1 = 3, Aircraft. Without a SocialImpact the level
  // counts as 0, which gives Leaflets.
  Stage = static_cast<AdvertingType>(level / 5 + 1);
}
