#pragma once
// Events of UI objects: a listener holds callbacks with or without the event context and supports
// add, replace (Set) and clear, as the game's handlers use them.
#include <any>
#include <functional>
#include <memory>

#include "platform/core/Event.h"

namespace fgui {

class GObject;
class GestureBase;

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

// The pointer state an input event carries, in stage coordinates (origin top left, y down).
struct InputEvent {
  int touchId = 0;
  Vec2 position;
  int clickCount = 0;
};

struct EventContext {
  // The object whose listener runs now; during bubbling it differs from `initiator`.
  std::shared_ptr<GObject> sender;
  // The object the event started on.
  std::shared_ptr<GObject> initiator;
  // Set when a gesture raised the event; its host is the object it sits on.
  std::shared_ptr<GestureBase> gesture;
  InputEvent inputEvent;
  std::any data;

  void StopPropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

class EventListener {
 public:
  using Callback0 = std::function<void()>;
  using Callback1 = std::function<void(EventContext&)>;

  engine::SubscriptionId Add(Callback1 cb) { return event_.Subscribe(std::move(cb)); }
  engine::SubscriptionId Add(Callback0 cb) {
    if (!cb) return 0;
    return event_.Subscribe([cb = std::move(cb)](EventContext&) { cb(); });
  }
  // Replaces every callback with this one.
  template <typename F>
  engine::SubscriptionId Set(F&& cb) {
    event_.Clear();
    return Add(std::forward<F>(cb));
  }
  void Remove(engine::SubscriptionId id) { event_.Unsubscribe(id); }
  void Clear() { event_.Clear(); }
  bool isEmpty() const { return event_.Empty(); }
  std::size_t Count() const { return event_.Count(); }

  void Call(EventContext& context) const { event_.Raise(context); }
  void Call() const {
    EventContext context;
    event_.Raise(context);
  }

 private:
  engine::Event<EventContext&> event_;
};

}  // namespace fgui
