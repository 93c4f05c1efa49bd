/*
 * Demangles a type's runtime name and rewrites "::" as ".", so engine::Model reads "engine.Model".
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && raw ? raw : type.name();
  // The demangler allocates raw with malloc, hence free; freeing null does nothing.
  std::free(raw);
  std::string name;
  name.reserve(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      name += '.';
      ++i;
    } else {
      name += full[i];
    }
  }
  return name;
}

}  // namespace engine
