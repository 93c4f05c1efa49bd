#pragma once
// The animation of a staff figure inside the headquarters. The operations that take time answer an
// operation that completes when they are over.
#include "platform/animation/AnimatorController.h"
#include "platform/core/AsyncOperation.h"

class IAnimInCompany {
public:
  virtual ~IAnimInCompany() = default;
  virtual engine::AsyncOperationPtr Reception() = 0;
  virtual engine::AsyncOperationPtr ChargeEnergy(bool flag) = 0;
  virtual void Walk(bool flag) = 0;
  virtual void SetRestPose(engine::ClipPtr clip) = 0;
};
