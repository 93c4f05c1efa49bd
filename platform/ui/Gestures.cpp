/*
 * Turns touches into long press, swipe and pinch events. A gesture claims touch ids when fingers
 * land, ignores other fingers, and drops its ids when a claimed touch ends or the gesture is
 * cancelled. Long press also runs a Stage ticker, since its hold time passes without any touch
 * event; swipe reads the Stage clock and pinch the Stage's finger positions. Listeners may cancel
 * the gesture while it calls them, so long press and swipe check their state again before going
 * on.
 */
#include "platform/ui/Gestures.h"

#include <cmath>

#include "platform/ui/GObject.h"

namespace fgui {
namespace {
float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// ---- LongPressGesture ----

std::shared_ptr<LongPressGesture> LongPressGesture::Create(const std::shared_ptr<GObject>& host) {
  std::shared_ptr<LongPressGesture> g(new LongPressGesture(host));
  g->Attach();
  return g;
}

LongPressGesture::~LongPressGesture() {
  if (ticker_) Stage::inst().RemoveTicker(ticker_);
}

void LongPressGesture::TouchBegan(EventContext& ctx) {
  if (touchId_ >= 0) return;  // one press at a time
  touchId_ = ctx.inputEvent.touchId;
  start_ = ctx.inputEvent.position;
  started_ = false;
  held_ = 0;
  nextAt_ = trigger;
  std::weak_ptr<GestureBase> weak = weak_from_this();
  ticker_ = Stage::inst().AddTicker([weak](float dt) {
    auto g = std::static_pointer_cast<LongPressGesture>(weak.lock());
    return g && g->Tick(dt);
  });
}

bool LongPressGesture::Tick(float dt) {
  if (touchId_ < 0 || disposed_) return false;
  held_ += dt;
  // Catches up after a long frame: with the defaults actions are due at 1.5, 2.5 and 3.5 seconds,
  // so a step from 1.4 to 3.6 raises all three.
  while (touchId_ >= 0 && held_ >= nextAt_) {
    InputEvent ev{touchId_, start_, 0};
    if (!started_) {
      started_ = true;
      // The press became a long press: releasing it is not also a click.
      Stage::inst().CancelClick(touchId_);
      Raise(onBegin, ev);
    }
    if (touchId_ < 0 || disposed_) return false;
    Raise(onAction, ev);
    if (touchId_ < 0 || disposed_) return false;
    if (once) {
      ticker_ = 0;  // held on without further actions until released
      return false;
    }
    // No repeat faster than once per frame.
    nextAt_ += interval > 0 ? interval : 0;
    if (interval <= 0) break;
  }
  return touchId_ >= 0;
}

void LongPressGesture::TouchMoved(EventContext& ctx) {
  if (ctx.inputEvent.touchId != touchId_) return;
  // Measured from the first point, so slow drift adds up.
  if (Dist(ctx.inputEvent.position, start_) > holdRangeRadius) Cancel();
}

void LongPressGesture::TouchEnded(EventContext& ctx) {
  if (ctx.inputEvent.touchId == touchId_) Cancel();
}

void LongPressGesture::Cancel() {
  if (touchId_ < 0) return;
  int id = touchId_;
  // Cleared before onEnd is raised, so a listener that cancels again finds nothing to do.
  touchId_ = -1;
  if (ticker_) {
    Stage::inst().RemoveTicker(ticker_);
    ticker_ = 0;
  }
  if (started_) {
    started_ = false;
    Raise(onEnd, InputEvent{id, start_, 0});
  }
}

void LongPressGesture::Dispose() {
  // Goes first because it cancels: a press under way still raises onEnd to the listeners cleared
  // below.
  GestureBase::Dispose();
  onBegin.Clear();
  onAction.Clear();
  onEnd.Clear();
}

// ---- SwipeGesture ----

std::shared_ptr<SwipeGesture> SwipeGesture::Create(const std::shared_ptr<GObject>& host) {
  std::shared_ptr<SwipeGesture> g(new SwipeGesture(host));
  g->Attach();
  return g;
}

void SwipeGesture::TouchBegan(EventContext& ctx) {
  if (touchId_ >= 0) return;
  touchId_ = ctx.inputEvent.touchId;
  start_ = position = ctx.inputEvent.position;
  delta = velocity = {};
  lastTime_ = Stage::inst().time();
  started_ = false;
}

void SwipeGesture::TouchMoved(EventContext& ctx) {
  if (ctx.inputEvent.touchId != touchId_) return;
  Vec2 p = ctx.inputEvent.position;
  if (!started_) {
    // With actionDistance 10, a move to 6 away is skipped and one to 12 begins the swipe; position
    // and lastTime_ still hold the start, so the first delta is the full 12.
    if (Dist(p, start_) <= actionDistance) return;
    started_ = true;
    Raise(onBegin, ctx.inputEvent);
    if (touchId_ < 0) return;
  }
  delta = {p.x - position.x, p.y - position.y};
  float now = Stage::inst().time(), dt = now - lastTime_;
  // Moves within one Stage update read the same clock, so dt is 0 and the previous velocity stays.
  if (dt > 0) velocity = {delta.x / dt, delta.y / dt};
  lastTime_ = now;
  position = p;
  Raise(onMove, ctx.inputEvent);
}

void SwipeGesture::TouchEnded(EventContext& ctx) {
  if (ctx.inputEvent.touchId != touchId_) return;
  position = ctx.inputEvent.position;
  Cancel();
}

void SwipeGesture::Cancel() {
  if (touchId_ < 0) return;
  int id = touchId_;
  touchId_ = -1;
  if (started_) {
    started_ = false;
    Raise(onEnd, InputEvent{id, position, 0});
  }
}

// ---- PinchGesture ----

std::shared_ptr<PinchGesture> PinchGesture::Create(const std::shared_ptr<GObject>& host) {
  std::shared_ptr<PinchGesture> g(new PinchGesture(host));
  g->Attach();
  return g;
}

float PinchGesture::Distance() const {
  auto pos = Stage::inst().touchPositions();
  auto a = pos.find(first_), b = pos.find(second_);
  if (a == pos.end() || b == pos.end()) return 0;
  return Dist(a->second, b->second);
}

void PinchGesture::TouchBegan(EventContext& ctx) {
  int id = ctx.inputEvent.touchId;
  if (first_ < 0) {
    first_ = id;
    return;
  }
  if (second_ >= 0 || id == first_) return;
  second_ = id;
  startDistance_ = Distance();
  // A zero distance cannot be divided by later. Both ids stay claimed, so no other pair forms
  // until one of these fingers lifts or the gesture is cancelled.
  if (startDistance_ <= 0) return;
  started_ = true;
  scale = 1;
  delta = 0;
  Raise(onBegin, ctx.inputEvent);
}

void PinchGesture::TouchMoved(EventContext& ctx) {
  if (!started_ || (ctx.inputEvent.touchId != first_ && ctx.inputEvent.touchId != second_)) return;
  float d = Distance();
  if (d <= 0) return;
  // Starting 100 apart, moves to 150 and then 120 give scale 1.5 and 1.2, with delta 0.5 and -0.3.
  float s = d / startDistance_;
  delta = s - scale;
  scale = s;
  Raise(onAction, ctx.inputEvent);
}

void PinchGesture::TouchEnded(EventContext& ctx) {
  int id = ctx.inputEvent.touchId;
  if (id != first_ && id != second_) return;
  // Read first, because Cancel clears it.
  bool wasStarted = started_;
  Cancel();
  if (wasStarted) Raise(onEnd, ctx.inputEvent);
}

void PinchGesture::Cancel() {
  first_ = second_ = -1;
  started_ = false;
}

}  // namespace fgui
