/*
 * Lights the dot while today has no record or a Current one.
 */
#include "features/NotifyDailySign.h"

#include "features/DailySign.h"

bool NotifyDailySign::CheckImpl() {
  auto today = DailySign::Today();
  return !today || today->DailySignMark == DailySignMark::Current;
}
