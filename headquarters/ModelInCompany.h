#pragma once
// The component base of a staff figure's model resource; nothing implements it yet.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ModelInCompany : public engine::Component {
public:
  virtual engine::Object* Resource() const = 0;
};
