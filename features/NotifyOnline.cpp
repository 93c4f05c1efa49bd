/*
 * Lights the dot from exactly kLimitSeconds of online time onward.
 */
#include "features/NotifyOnline.h"

#include "features/OnlineSubSystem.h"

bool NotifyOnline::CheckImpl() {
  return OnlineSubSystem::Instance()->CurrentTimeSpan() >= TimeSpan::FromSeconds(OnlineSubSystem::kLimitSeconds);
}
