#include "delivery/DeliveryAnimator.h"

engine::Routine DeliveryAnimator::TakePack() { co_return; }
engine::Routine DeliveryAnimator::ThrowPack() { co_return; }
