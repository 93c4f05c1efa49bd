/*
 * Turns runtime type information into short readable names and logs which component types the
 * active scene holds. The listing walks each root's subtree and shares one set of names across all
 * roots, so a type appears only under the first root where it is met.
 */
#include "foundation/RmComponent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace Assets::Scripts::TestCase {

std::string RmComponent::TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Drop the namespaces of the outer name, not those inside template arguments.
  int depth = 0;
  std::size_t cut = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // The cut moves past each "::" outside angle brackets, so the last one wins: "a::B<c::D>" is
    // cut at 3 and gives "B<c::D>".
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

void RmComponent::PrintComponent() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || !engine->ActiveScene()) return;
  std::set<std::string> listed;
  for (engine::Node* root : engine->ActiveScene()->Roots()) {
    std::string line;
    for (engine::Component* c : root->GetComponentsInChildren<engine::Component>()) {
      std::string name = TypeName(typeid(*c));
      if (!listed.insert(name).second) continue;
      line += " " + name;
    }
    if (!line.empty()) engine::Log::Info("[PrintComponent]对象= " + root->Name() + ",类型=" + line);
  }
}

}  // namespace Assets::Scripts::TestCase
