/*
 * Adds up frame time and calls LoopImpl once the interval is reached.
 */
#include "foundation/ui/TitleBase.h"

#include <stdexcept>

#include "platform/core/Engine.h"

void TitleBase::Start() { defaultInterval = 0.2f; }

void TitleBase::Update() {
  deltaDuration += engine::Time::DeltaTime();
  if (deltaDuration >= defaultInterval) {
    LoopImpl();
    // The overshoot is dropped, not carried over: a tick at 0.25 s with interval 0.2 restarts from
    // 0.
    deltaDuration = 0.f;
  }
}

void TitleBase::LoopImpl() { throw std::logic_error("TitleBase::LoopImpl is not implemented"); }
