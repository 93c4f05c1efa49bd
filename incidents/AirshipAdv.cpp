/*
 * Looks up the airship below "场景" once at the start and switches the whole node; if either is
 * missing, Appear does nothing.
 */
#include "incidents/AirshipAdv.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void AirshipAdv::Start() {
  engine::Engine* e = engine::Engine::Current();
  engine::Node* scenery = e ? e->Find("场景") : nullptr;
  go = scenery ? scenery->Find("feiting_01a") : nullptr;
  Appear(true);
}

void AirshipAdv::Appear(bool falg) {
  if (engine::Node* ship = go.Get()) ship->SetActive(falg);
}
