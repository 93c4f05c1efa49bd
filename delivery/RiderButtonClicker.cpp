#include "delivery/RiderButtonClicker.h"

#include <concepts>

#include "headquarters/CompanyInside.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace {

// The rider's vehicle, read through whichever form the rider gives it.
template <typename R>
std::shared_ptr<Carrier> CarrierOf(R& r) {
  if constexpr (requires { { r.Carrier } -> std::convertible_to<std::shared_ptr<Carrier>>; })
    return r.Carrier;
  else if constexpr (requires { { r.Carrier() } -> std::convertible_to<std::shared_ptr<Carrier>>; })
    return r.Carrier();
  else
    return nullptr;
}

// Writes the rider's vehicle kind; false when the rider has no such setter.
template <typename R>
bool SetCarrierType(R& r, ::Vehicle kind) {
  if constexpr (requires { r.SetCarrierType(kind); }) {
    r.SetCarrierType(kind);
    return true;
  } else {
    return false;
  }
}

}  // namespace

void RiderButtonClicker::Start() {
  rider = GetComponent<DeliveryRider>();
  if (DeliveryRider* r = rider.Get()) carrier = CarrierOf(*r);
}

DeliveryAnimator* RiderButtonClicker::Body() const {
  return GetNode()->GetComponentInChildren<DeliveryAnimator>(true);
}

void RiderButtonClicker::ChangeCarrier(::Vehicle kind) {
  DeliveryRider* r = rider.Get();
  if (!r) return;
  if (!SetCarrierType(*r, kind)) engine::Log::Warning("RiderButtonClicker: the rider cannot change its vehicle");
  carrier = CarrierOf(*r);
}

void RiderButtonClicker::SetRunning(bool flag) {
  if (carrier) carrier->Running(flag);
  if (DeliveryAnimator* body = Body()) body->Running(flag);
}

void RiderButtonClicker::Take() {
  if (carrier) StartCoroutine(carrier->TakePack());
  if (DeliveryAnimator* body = Body()) StartCoroutine(body->TakePack());
}

void RiderButtonClicker::Throw() {
  if (carrier) StartCoroutine(carrier->ThrowPack());
  if (DeliveryAnimator* body = Body()) StartCoroutine(body->ThrowPack());
}

void RiderButtonClicker::AddTornadoBuff() {
  engine::Log::Warning("RiderButtonClicker: no tornado manager in this build");
}

void RiderButtonClicker::GotoCompanyInside() {
  if (CompanyInside* inside = CompanyInside::Instance(); inside && rider) inside->DeliveryManComing(rider.Get());
}

void RiderButtonClicker::BrokenRoadBuffer() {
  engine::Log::Warning("RiderButtonClicker: no broken-road effect in this build");
}
