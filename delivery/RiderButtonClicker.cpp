/*
 * Lets a rider be driven by hand, acting on the vehicle through the cached carrier and on the body
 * through an animator looked up at each call. Start fills both rider and carrier, and a control
 * whose target is absent does nothing.
 */
#include "delivery/RiderButtonClicker.h"

#include "headquarters/CompanyInside.h"
#include "incidents/BrokenRoadBuffer.h"
#include "incidents/TornadoManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

void RiderButtonClicker::Start() {
  rider = GetComponent<DeliveryRider>();
  if (DeliveryRider* r = rider.Get()) carrier = r->Carrier;
}

DeliveryAnimator* RiderButtonClicker::Body() const {
  return GetNode()->GetComponentInChildren<DeliveryAnimator>(true);
}

void RiderButtonClicker::ChangeCarrier(::Vehicle kind) {
  DeliveryRider* r = rider.Get();
  if (!r) return;
  r->SetCarrierType(kind);
  // Read the carrier again after the switch, so that running, take and throw reach the one the
  // rider holds now rather than the one cached earlier.
  carrier = r->Carrier;
}

void RiderButtonClicker::SetRunning(bool flag) {
  if (carrier) carrier->Running(flag);
  if (DeliveryAnimator* body = Body()) body->Running(flag);
}

void RiderButtonClicker::Take() {
  // Vehicle and body play in two separate coroutines; neither waits for the other, and one still
  // plays when the other is absent.
  if (carrier) StartCoroutine(carrier->TakePack());
  if (DeliveryAnimator* body = Body()) StartCoroutine(body->TakePack());
}

void RiderButtonClicker::Throw() {
  if (carrier) StartCoroutine(carrier->ThrowPack());
  if (DeliveryAnimator* body = Body()) StartCoroutine(body->ThrowPack());
}

void RiderButtonClicker::AddTornadoBuff() {
  TornadoManager* manager = TornadoManager::Instance();
  if (!manager) {
    engine::Log::Warning("RiderButtonClicker: no level, no tornado to fling the rider");
    return;
  }
  engine::Log::Info("RiderButtonClicker: tornado fling for " + GetNode()->Name());
  manager->AddTornadoBufferTo(GetNode());
}

void RiderButtonClicker::GotoCompanyInside() {
  if (CompanyInside* inside = CompanyInside::Instance(); inside && rider) inside->DeliveryManComing(rider.Get());
}

void RiderButtonClicker::BrokenRoadBuffer() {
  engine::Log::Info("RiderButtonClicker: broken-road shake for " + GetNode()->Name());
  // The leading :: is needed: inside this class the plain name means the method, not the component
  // type.
  GetNode()->AddComponent<::BrokenRoadBuffer>();
}
