/*
 * Plays a package clip by counting time on a Stage ticker and turning it into a frame index.
 * SetItem and SetPlaying end in UpdateTicker, which registers or removes the ticker; Tick then
 * advances frame_ from the time gathered in acc_. A ticker_ of 0 means none is registered.
 */
#include "platform/ui/GMovieClip.h"

#include "platform/ui/PackageItem.h"

namespace fgui {

GMovieClip::GMovieClip() = default;

GMovieClip::~GMovieClip() {
  if (ticker_) Stage::inst().RemoveTicker(ticker_);
}

int GMovieClip::frameCount() const {
  auto& item = packageItem();
  return item ? item->desc().frames : 0;
}

float GMovieClip::interval() const {
  int n = frameCount();
  auto& item = packageItem();
  return n > 0 && item ? item->desc().duration / static_cast<float>(n) : 0.f;
}

void GMovieClip::SetPlaying(bool v) {
  playing_ = v;
  UpdateTicker();
}

void GMovieClip::SetFrame(int f) {
  int n = frameCount();
  // In C++ % keeps the sign of f, so n is added before the second %: with 8 frames, -1 gives 7 and
  // 9 gives 1.
  frame_ = n > 0 ? ((f % n) + n) % n : 0;
  acc_ = 0;
}

void GMovieClip::SetItem(const std::shared_ptr<PackageItem>& item) {
  SetPackageItem(item);
  if (item) item->Load();
  frame_ = 0;
  acc_ = 0;
  UpdateTicker();
}

void GMovieClip::UpdateTicker() {
  bool want = playing_ && !IsDisposed() && frameCount() > 1 && interval() > 0;
  if (want && !ticker_) {
    std::weak_ptr<GObject> weak = weak_from_this();
    if (weak.expired()) return;  // not owned yet; started by SetItem after construction
    // The weak pointer keeps the callback from owning the clip; once the clip is gone it returns
    // false.
    ticker_ = Stage::inst().AddTicker([weak](float dt) {
      auto o = std::static_pointer_cast<GMovieClip>(weak.lock());
      return o && o->Tick(dt);
    });
  } else if (!want && ticker_) {
    Stage::inst().RemoveTicker(ticker_);
    ticker_ = 0;
  }
}

bool GMovieClip::Tick(float dt) {
  if (IsDisposed() || !playing_) {
    ticker_ = 0;
    return false;
  }
  float step = interval();
  int n = frameCount();
  if (step <= 0 || n <= 1) {
    ticker_ = 0;
    return false;
  }
  acc_ += dt * timeScale_;
  // One tick can cross several frames and the rest is kept: with step 0.25, an acc_ of 0.55 moves
  // two frames and leaves 0.05.
  while (acc_ >= step) {
    acc_ -= step;
    frame_ = (frame_ + 1) % n;
  }
  return true;
}

void GMovieClip::Dispose() {
  if (IsDisposed()) return;
  if (ticker_) {
    Stage::inst().RemoveTicker(ticker_);
    ticker_ = 0;
  }
  GObject::Dispose();
}

}  // namespace fgui
