/*
 * Keeps a single marker per node: the count includes this component, so a size of 2 makes the
 * newcomer destroy itself.
 */
#include "incidents/SpeedDebuffer.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void SpeedDebuffer::Awake() {
  if (GetNode()->GetComponents<SpeedDebuffer>().size() > 1) engine::Destroy(this);
}
