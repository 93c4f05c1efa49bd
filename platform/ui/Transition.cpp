/*
 * Times the plays of an animation with a stage ticker. Play resets the counters and registers
 * Tick, which uses up the delay before it counts finished plays; Finish ends a play whether it ran
 * out, was stopped or lost its owner.
 */
#include "platform/ui/Transition.h"

#include <algorithm>

#include "platform/ui/GComponent.h"

namespace fgui {

Transition::Transition(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

Transition::~Transition() {
  if (ticker_) Stage::inst().RemoveTicker(ticker_);
}

void Transition::Play(int times, float delay, PlayCompleteCallback onComplete) {
  if (playing_) Stop(true, true);
  auto o = owner_.lock();
  if (o && o->IsDisposed()) return;
  if (times == 0) times = 1;
  playing_ = true;
  remaining_ = times;
  completed_ = 0;
  delay_ = delay > 0 ? delay : 0;
  elapsed_ = 0;
  onComplete_ = std::move(onComplete);
  std::weak_ptr<Transition> weak = weak_from_this();
  // The ticker holds a weak pointer and so does not keep the transition alive.
  ticker_ = Stage::inst().AddTicker([weak](float dt) {
    auto t = weak.lock();
    return t && t->Tick(dt);
  });
}

bool Transition::Tick(float dt) {
  if (!playing_) return false;
  auto o = owner_.lock();
  // hasOwner_ tells an owner that is gone from one that was never set.
  if (hasOwner_ && (!o || o->IsDisposed())) {
    Finish(false);
    return false;
  }
  dt *= timeScale_;
  if (delay_ > 0) {
    float used = std::min(delay_, dt);
    delay_ -= used;
    dt -= used;
    if (delay_ > 0) return true;
  }
  elapsed_ += dt;
  while (playing_ && elapsed_ >= duration_) {
    ++completed_;
    if (remaining_ > 0 && --remaining_ == 0) {
      Finish(true);
      return false;
    }
    // A looping play of no length completes once per frame instead of spinning.
    if (duration_ <= 0) {
      elapsed_ = 0;
      break;
    }
    // The surplus carries over: at duration 1, an elapsed 2.5 completes two looping plays and
    // leaves 0.5.
    elapsed_ -= duration_;
  }
  return playing_;
}

void Transition::Finish(bool callCallback) {
  playing_ = false;
  if (ticker_) {
    Stage::inst().RemoveTicker(ticker_);
    ticker_ = 0;
  }
  // The callback runs last, from a local, so it may call Play again.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (callCallback && cb) cb();
}

void Transition::Stop(bool setToComplete, bool processCallback) {
  (void)setToComplete;  // looks are not modelled; the end state needs no apply
  if (!playing_) return;
  Finish(processCallback);
}

void Transition::Dispose() {
  if (playing_) Finish(false);
}

}  // namespace fgui
