#include "delivery/Carrier.h"

std::shared_ptr<Carrier> CarrierFactory::Create(engine::Node* rider, ::Vehicle kind) {
  engine::Node* vehicle = engine::Node::Create("none");
  vehicle->SetParent(rider, false);
  return std::make_shared<Carrier>(vehicle, kind);
}
