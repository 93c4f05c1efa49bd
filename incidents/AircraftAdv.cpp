/*
 * Looks up "Airplane" once at the start and switches its first child; without that node Appear
 * does nothing.
 */
#include "incidents/AircraftAdv.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void AircraftAdv::Start() {
  if (engine::Engine* e = engine::Engine::Current()) go = e->Find("Airplane");
  Appear(true);
}

void AircraftAdv::Appear(bool falg) {
  engine::Node* plane = go.Get();
  if (engine::Node* first = plane ? plane->GetChild(0) : nullptr) first->SetActive(falg);
}
