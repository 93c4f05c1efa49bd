#pragma once
// A timed effect component: its life in seconds and its value.
class IBufferAble {
public:
  virtual ~IBufferAble() = default;
  virtual float Life() const = 0;
  virtual void SetLife(float seconds) = 0;
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
};
