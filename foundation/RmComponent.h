#pragma once
// Developer aid: lists the component types of the active scene and removes components by type.
// Nothing in the game places it.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <string>
#include <typeinfo>

namespace Assets::Scripts::TestCase {

class RmComponent : public engine::Component {
public:
  void Exec() {}
  void PrintComponent();

  template <typename T>
  static void InvokeRemoveComponent() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    for (T* found : engine->FindObjectsOfType<T>()) {
      engine::Log::Info(" rm    " + found->GetNode()->Name());
      engine->DestroyImmediate(found);
    }
  }

  // The unqualified name of a component's type, as a type name reads in the log.
  static std::string TypeName(const std::type_info& type);
};

}  // namespace Assets::Scripts::TestCase
