/*
 * Steps a wrapped routine, turns an exception into callbacks and wraps the routines it waits on.
 * Failure travels upwards through a flag: a nested wrapper's callback sets subExceptionCatched on
 * its parent, and the parent's next MoveNext sees it, calls its own callbacks and stops.
 */
#include "foundation/CatchableEnumerator.h"

#include <stdexcept>
#include <utility>

CatchableEnumerator::CatchableEnumerator(std::shared_ptr<engine::IEnumerator> e, Callback callback)
    : enumerator(std::move(e)) {
  BindExceptionCallback(std::move(callback));
}

CatchableEnumerator::CatchableEnumerator(engine::Routine routine, Callback callback)
    : CatchableEnumerator(std::make_shared<engine::Routine>(std::move(routine)), std::move(callback)) {}

void CatchableEnumerator::BindExceptionCallback(Callback callback) {
  if (callback) exceptionCallback.push_back(std::move(callback));
}

CatchableEnumerator::Callback CatchableEnumerator::SubExceptionNotice() {
  // The weak pointer keeps a nested routine from holding its parent alive; a notice that arrives
  // after the parent is gone does nothing.
  return [self = weak_from_this()] {
    if (auto s = self.lock()) s->subExceptionCatched = true;
  };
}

void CatchableEnumerator::CallExceptionCallback() {
  // A callback may bind another; call the chain as it was.
  std::vector<Callback> chain = exceptionCallback;
  for (auto& cb : chain) cb();
}

engine::YieldValue CatchableEnumerator::Current() {
  if (!enumerator) return {};
  engine::YieldValue value = enumerator->Current();
  auto* nested = std::get_if<std::shared_ptr<engine::IEnumerator>>(&value);
  if (!nested || !*nested) return value;
  // A routine that is already wrapped gets one more callback instead of a second wrapper, so its
  // own callbacks still run first.
  if (auto wrapped = std::dynamic_pointer_cast<CatchableEnumerator>(*nested)) {
    wrapped->BindExceptionCallback(SubExceptionNotice());
    return std::shared_ptr<engine::IEnumerator>(wrapped);
  }
  return std::shared_ptr<engine::IEnumerator>(
      std::make_shared<CatchableEnumerator>(*nested, SubExceptionNotice()));
}

bool CatchableEnumerator::MoveNext() {
  // Checked before stepping, so that the wrapped routine is not resumed after a routine it waited
  // on has failed.
  if (subExceptionCatched) {
    CallExceptionCallback();
    return false;
  }
  try {
    // Thrown inside the try so that a missing routine takes the same path as a failing one.
    if (!enumerator) throw std::runtime_error("no enumerator");
    return enumerator->MoveNext();
  } catch (...) {
    CallExceptionCallback();
    return false;
  }
}

void CatchableEnumerator::Reset() {
  if (enumerator) enumerator->Reset();
}
