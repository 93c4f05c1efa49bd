#pragma once
// Gestures on a UI object: long press (fires after a hold time, then at a repeat interval while
// held), swipe (a drag with its delta and velocity) and pinch (two fingers, scale).
#include <memory>

#include "platform/ui/GestureBase.h"
#include "platform/ui/Stage.h"

namespace fgui {

class LongPressGesture : public GestureBase {
 public:
  static constexpr float kDefaultTrigger = 1.5f;
  static constexpr float kDefaultInterval = 1.f;

  static std::shared_ptr<LongPressGesture> Create(const std::shared_ptr<GObject>& host);
  ~LongPressGesture() override;

  float trigger = kDefaultTrigger;    // seconds held before the first action
  float interval = kDefaultInterval;  // seconds between repeated actions while held
  bool once = false;                  // only the first action
  float holdRangeRadius = 50;         // moving further ends the press

  EventListener onBegin;   // the hold time was reached
  EventListener onAction;  // at the hold time, then every interval
  EventListener onEnd;     // the press that began ended

  bool pressed() const { return touchId_ >= 0; }
  void Dispose() override;

 protected:
  using GestureBase::GestureBase;
  void TouchBegan(EventContext& ctx) override;
  void TouchMoved(EventContext& ctx) override;
  void TouchEnded(EventContext& ctx) override;
  void Cancel() override;

 private:
  bool Tick(float dt);
  int touchId_ = -1;
  Vec2 start_;
  bool started_ = false;
  float held_ = 0, nextAt_ = 0;
  Stage::TickerId ticker_ = 0;
};

class SwipeGesture : public GestureBase {
 public:
  static std::shared_ptr<SwipeGesture> Create(const std::shared_ptr<GObject>& host);

  float actionDistance = 0;  // movement before the swipe begins

  EventListener onBegin, onMove, onEnd;
  Vec2 position;  // stage position of the finger
  Vec2 delta;     // movement since the last move event
  Vec2 velocity;  // stage units per second at the last move
  bool started() const { return started_; }

 protected:
  using GestureBase::GestureBase;
  void TouchBegan(EventContext& ctx) override;
  void TouchMoved(EventContext& ctx) override;
  void TouchEnded(EventContext& ctx) override;
  void Cancel() override;

 private:
  int touchId_ = -1;
  Vec2 start_;
  float lastTime_ = 0;
  bool started_ = false;
};

class PinchGesture : public GestureBase {
 public:
  static std::shared_ptr<PinchGesture> Create(const std::shared_ptr<GObject>& host);

  EventListener onBegin, onAction, onEnd;
  float scale = 1;  // finger distance over the distance when the pinch began
  float delta = 0;  // scale change since the last action

 protected:
  using GestureBase::GestureBase;
  void TouchBegan(EventContext& ctx) override;
  void TouchMoved(EventContext& ctx) override;
  void TouchEnded(EventContext& ctx) override;
  void Cancel() override;

 private:
  float Distance() const;
  int first_ = -1, second_ = -1;
  float startDistance_ = 0;
  bool started_ = false;
};

}  // namespace fgui
