#pragma once
// Readable full type names ("ns.Type", as the game's runtime prints them).
#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace engine
