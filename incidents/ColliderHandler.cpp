#include "incidents/ColliderHandler.h"

#include "delivery/DeliveryRider.h"
#include "platform/core/Node.h"

void ColliderHandler::Awake() { SelfRider = GetNode()->GetComponentInParent<DeliveryRider>(true); }
