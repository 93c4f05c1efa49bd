#pragma once
// The headquarters building of the town; the level load adds it to "公司" and makes it the instance.
#include "platform/core/Object.h"
#include "town/Building.h"

class Company : public Building {
public:
  static engine::Ref<Company> _Instance;
  static Company* Instance() { return _Instance.Get(); }
};
