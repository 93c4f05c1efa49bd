#pragma once
// A timed effect component: the seconds it has left and a value of its own.

class IBufferAble {
public:
  virtual ~IBufferAble() = default;
  virtual float Life() const = 0;
  virtual void SetLife(float life) = 0;
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
  virtual void Dispose() = 0;
};
