#pragma once
// A component as log lines show it: "ObjectName (TypeName)".
#include <string>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/TypeName.h"

inline std::string ComponentText(const engine::Component* c) {
  if (!c) return "null";
  return c->Name() + " (" + engine::TypeName(typeid(*c)) + ")";
}
