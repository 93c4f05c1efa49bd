#pragma once
// Moves its object in a straight line to a target over a time, following the target if it moves,
// then calls back once.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class FlyMove : public engine::Component {
public:
  using DelegateVoid = std::function<void()>;

  void Set(engine::Node* target, float life, DelegateVoid callback);

protected:
  void Start() override;

private:
  engine::Routine Fly();
  engine::Vector3 start_;
  bool started_ = false;
  engine::Ref<engine::Node> target_;
  float life_ = 0;
  DelegateVoid callback_;
};
