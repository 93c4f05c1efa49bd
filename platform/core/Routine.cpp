/*
 * Advances a coroutine one wait at a time and passes its exceptions to the caller.
 */
#include "platform/core/Routine.h"

#include <stdexcept>

namespace engine {

bool Routine::MoveNext() {
  if (!h_ || h_.done()) return false;
  if (running_) throw std::logic_error("a routine was advanced from inside itself");
  running_ = true;
  h_.resume();
  running_ = false;
  // The promise caught the error, so running_ is already cleared; the exchange makes it throw only
  // once.
  if (auto error = std::exchange(h_.promise().error, nullptr)) std::rethrow_exception(error);
  return !h_.done();
}

void Routine::Reset() { throw std::logic_error("a routine cannot be reset"); }

}  // namespace engine
