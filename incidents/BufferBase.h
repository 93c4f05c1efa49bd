#pragma once
// The base of the timed rider effects: 60 s of frame time, then the component removes itself.
// A derived effect with a per-frame step of its own keeps no countdown.
#include "incidents/IBufferAble.h"
#include "platform/core/Component.h"

class BufferBase : public engine::Component, public IBufferAble {
public:
  static constexpr float kDefaultLife = 60.0f;

  float lifeDuration = 0;
  float value = 0;

  float Life() const override { return lifeDuration; }
  void SetLife(float seconds) override { lifeDuration = seconds; }
  float Value() const override { return value; }
  void SetValue(float v) override { value = v; }

protected:
  void Awake() override { SetLife(kDefaultLife); }
  void Update() override;
};
