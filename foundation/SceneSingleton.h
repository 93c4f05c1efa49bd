#pragma once
// Base of scene-component managers: the first component of the type registers itself; a second
// one only logs an error and stays unregistered.
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

template <typename T>
class SceneSingleton : public engine::Component {
 public:
  // The registered component, or null.
  static T* Instance() { return instance.Get(); }
  virtual void Init() {}

 protected:
  // Subclasses that override it call this first.
  void Awake() override {
    if (instance) {
      engine::Log::Error("Get a second instance of this class" + engine::TypeName(typeid(*this)));
      return;
    }
    instance = static_cast<T*>(this);
  }
  // Only the registered component clears the registration: a destroyed duplicate must not.
  void OnDestroy() override {
    if (instance.Get() == static_cast<T*>(this)) instance = nullptr;
  }

  static inline engine::Ref<T> instance;
};
