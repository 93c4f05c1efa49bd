#pragma once
// A job counter: jobs are announced with Produce and counted with Consume; the done handlers run
// whenever the two counts meet while a handler is subscribed.
#include <cstdint>
#include <functional>

#include "platform/core/Event.h"

namespace Helper {

class Watcher {
public:
  using OnWorkDone = std::function<void()>;

  engine::Event<> OnWorkDoneEvent;
  std::int32_t TotalWork = 0;
  std::int32_t CurrentWork = 0;

  void Produce(std::int32_t n);
  void Consume();
  void TryInvoke();
  void Reset();
};

}  // namespace Helper
