#pragma once
// Shared part of the gestures: the host they listen on and their life.
#include <memory>

#include "platform/ui/EventContext.h"

namespace fgui {

class GObject;

class GestureBase : public std::enable_shared_from_this<GestureBase> {
 public:
  virtual ~GestureBase() = default;
  std::shared_ptr<GObject> host() const { return host_.lock(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool v);
  virtual void Dispose();
  bool IsDisposed() const { return disposed_; }

 protected:
  explicit GestureBase(const std::shared_ptr<GObject>& host) : host_(host) {}
  // Subscribes to the host's touch events; call once from the maker.
  void Attach();
  virtual void TouchBegan(EventContext&) {}
  virtual void TouchMoved(EventContext&) {}
  virtual void TouchEnded(EventContext&) {}
  virtual void Cancel() {}
  void Raise(EventListener& ev, const InputEvent& input);

  std::weak_ptr<GObject> host_;
  bool enabled_ = true;
  bool disposed_ = false;

 private:
  engine::SubscriptionId beginId_ = 0, moveId_ = 0, endId_ = 0;
};

}  // namespace fgui
