#include "town/SocialImpact.h"

#include "data/DataManager.h"
#include "foundation/SceneHelper.h"
#include "platform/core/Errors.h"

namespace {
SocialImpactData& Data() {
  DataManager* town = DataManager::Instance();
  if (!town) throw engine::NullReferenceError("SocialImpact: no current town");
  return *town->GetSocialImpactData("");
}
}  // namespace

SocialImpact* SocialImpact::Instance() { return SceneHelper::GetOrAddComponent<SocialImpact>(); }
int SocialImpact::RoadLevel() const { return Data().RoadLevel(); }
int SocialImpact::AdLevel() const { return Data().AdLevel(); }
