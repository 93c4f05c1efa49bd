#pragma once
// A plain manager that needs set-up right after creation.
class CoreInitable {
 public:
  virtual ~CoreInitable() = default;
  virtual void CoreInit() = 0;
};
