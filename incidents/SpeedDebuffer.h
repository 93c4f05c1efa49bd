#pragma once
// The slow-down marker a broken road puts on a rider. It keeps no life of its own, so the countdown
// removes it at its first frame; nothing reads it.
#include "incidents/BufferBase.h"

class SpeedDebuffer : public BufferBase {
protected:
  // Only one per object: a second one removes itself.
  void Awake() override;
};
