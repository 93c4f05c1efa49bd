/*
 * Ties a gesture to its host's touch events through weak handles, so the subscriptions do not keep
 * it alive, and passes touches on just while it is enabled and not disposed; Attach needs the
 * gesture to be owned by a shared_ptr already.
 */
#include "platform/ui/GestureBase.h"

#include "platform/ui/GObject.h"

namespace fgui {

void GestureBase::Attach() {
  auto h = host_.lock();
  if (!h) return;
  std::weak_ptr<GestureBase> weak = weak_from_this();
  auto forward = [weak](void (GestureBase::*fn)(EventContext&)) {
    return [weak, fn](EventContext& ctx) {
      auto g = weak.lock();
      if (g && !g->disposed_ && g->enabled_) ((*g).*fn)(ctx);
    };
  };
  beginId_ = h->onTouchBegin.Add(forward(&GestureBase::TouchBegan));
  moveId_ = h->onTouchMove.Add(forward(&GestureBase::TouchMoved));
  endId_ = h->onTouchEnd.Add(forward(&GestureBase::TouchEnded));
  h->AddGesture(shared_from_this());
}

void GestureBase::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  if (!v) Cancel();
}

void GestureBase::Raise(EventListener& ev, const InputEvent& input) {
  EventContext ctx;
  ctx.sender = host();
  ctx.initiator = ctx.sender;
  ctx.gesture = shared_from_this();
  ctx.inputEvent = input;
  ev.Call(ctx);
}

void GestureBase::Dispose() {
  if (disposed_) return;
  // Set before Cancel, so that a listener of the end event raised there can dispose again without
  // recursing.
  disposed_ = true;
  Cancel();
  if (auto h = host_.lock()) {
    h->onTouchBegin.Remove(beginId_);
    h->onTouchMove.Remove(moveId_);
    h->onTouchEnd.Remove(endId_);
  }
}

}  // namespace fgui
