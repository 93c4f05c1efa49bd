#pragma once
// Base of the boost markers: a component whose presence means its boost applies to the object, and
// which removes itself after a minute of game time.
#include "incidents/IBufferAble.h"
#include "platform/core/Component.h"

class ClickBuffer : public engine::Component, public IBufferAble {
public:
  static constexpr float kLifeSeconds = 60;

  float life = 0;   // seconds left
  float value = 0;  // read by nothing

  float Life() const override { return life; }
  void SetLife(float v) override { life = v; }
  float Value() const override { return value; }
  void SetValue(float v) override { value = v; }
  void Dispose() {}  // read by nothing

protected:
  void Awake() override;
  void Update() override;
};
