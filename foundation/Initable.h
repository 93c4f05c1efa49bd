#pragma once
// A component set up explicitly by whoever adds it.
class Initable {
 public:
  virtual ~Initable() = default;
  virtual void Init() = 0;
};
