#pragma once
// Wraps a routine so that an exception ends it cleanly: the exception goes no further and the
// owner learns of it through its callback. Every routine the wrapped one waits on is wrapped in
// turn, so a throw anywhere in a chain of nested routines ends the whole chain, each level
// calling its own callbacks once. Create with std::make_shared.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

class CatchableEnumerator : public engine::IEnumerator,
                            public std::enable_shared_from_this<CatchableEnumerator> {
 public:
  using Callback = std::function<void()>;

  CatchableEnumerator(std::shared_ptr<engine::IEnumerator> enumerator, Callback exceptionCallback);
  CatchableEnumerator(engine::Routine routine, Callback exceptionCallback);

  // Adds a callback to the chain.
  void BindExceptionCallback(Callback callback);

  engine::YieldValue Current() override;
  bool MoveNext() override;
  void Reset() override;

  std::shared_ptr<engine::IEnumerator> enumerator;
  std::vector<Callback> exceptionCallback;  // the chain, called in order
  bool subExceptionCatched = false;

 private:
  Callback SubExceptionNotice();
  void CallExceptionCallback();
};
