#pragma once
// One step of a tutorial sequence: started once when its turn comes, then asked every frame until it
// answers Success.
#include <string>

#include "features/TaskStatus.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

class SimpleSequence;

class SimpleAction {
public:
  virtual ~SimpleAction() = default;
  engine::Ref<SimpleSequence> Owner;

  virtual void OnStart() {}
  virtual TaskStatus OnUpdate() = 0;
  // The action's class name, for the failure line.
  virtual std::string TypeName() const = 0;
};

// Gives an action kind its class name.
template <typename T>
class SimpleActionOf : public SimpleAction {
public:
  std::string TypeName() const override { return engine::TypeName<T>(); }
};
