#pragma once
// Developer controls on a rider: change its vehicle, run or stand, play a take or a throw, send it
// into the headquarters. Bound to controls or called by scripts.
#include <memory>

#include "data/TableEnums.h"
#include "delivery/Carrier.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/DeliveryRider.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class RiderButtonClicker : public engine::Component {
public:
  engine::Ref<DeliveryRider> rider;
  std::shared_ptr<::Carrier> carrier;

  void ChangeCarrier(::Vehicle kind);
  void Running() { SetRunning(true); }
  void Idle() { SetRunning(false); }
  void Take();
  void Throw();
  void AddTornadoBuff();
  void GotoCompanyInside();
  void BrokenRoadBuffer();

protected:
  void Start() override;

private:
  void SetRunning(bool flag);
  DeliveryAnimator* Body() const;
};
