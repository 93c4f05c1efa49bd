/*
 * Adds gold once at start through a single-action sequence it keeps.
 */
#include "features/GuideSeq1.h"

#include "features/NGActions.h"

void GuideSeq1::Start() {
  sequence = std::make_unique<SimpleSequence>();
  sequence->Exec({NG_AddMoney::CreateAction(kMoney)});
}
