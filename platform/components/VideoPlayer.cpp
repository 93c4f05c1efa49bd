/*
 * Advances a clip by the engine's frame time and hands the matching picture to the target image.
 * Play loads the clip on demand through Prepare, Update moves the time and handles the end, and
 * Show fetches the frame for the current time.
 */
#include "platform/components/VideoPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/video/VideoClip.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(std::string assetPath) {
  // Setting the same path again neither restarts the player nor retries a failed load.
  if (assetPath == clipPath_) return;
  clipPath_ = std::move(assetPath);
  clip_.reset();
  frame_.reset();
  failed_ = false;
  state_ = State::Stopped;
  time_ = 0;
}

double VideoPlayer::Length() const { return clip_ ? clip_->Length() : 0; }
std::int64_t VideoPlayer::FrameCount() const { return clip_ ? clip_->FrameCount() : 0; }
double VideoPlayer::FrameRate() const { return clip_ ? clip_->FrameRate() : 0; }

bool VideoPlayer::Prepare() {
  if (clip_) return true;
  // A failed load is remembered until SetClip changes the path, which keeps the error from being
  // logged on every Play.
  if (failed_) return false;
  std::string error;
  if (!clipPath_.empty()) clip_ = VideoClip::Load(clipPath_, &error);
  else error = "no clip set";
  if (!clip_) {
    failed_ = true;
    Log::Error("VideoPlayer on " + (GetNode() ? GetNode()->Name() : std::string("?")) + ": " + error);
    return false;
  }
  return true;
}

void VideoPlayer::Play() {
  if (!Prepare()) {
    // Nothing to play: the player is at its (empty) end, so whoever waits for it goes on.
    state_ = State::Paused;
    return;
  }
  if (state_ == State::Paused && !isLooping && time_ >= Length()) time_ = 0;  // played to its end: again
  state_ = State::Playing;
  Show();
}

void VideoPlayer::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

// The clip stays loaded and the last frame stays shown, as Show is not called here.
void VideoPlayer::Stop() {
  state_ = State::Stopped;
  time_ = 0;
}

void VideoPlayer::Start() {
  if (playOnAwake && state_ == State::Stopped) Play();
}

void VideoPlayer::Update() {
  if (state_ != State::Playing || !clip_) return;
  Engine* e = GetNode() ? GetNode()->GetEngine() : nullptr;
  time_ += e ? e->DeltaTime() : 0;
  const double length = Length();
  if (time_ >= length) {
    // A zero length would never bring the time below it in the loop. With length 2, time 5 wraps
    // to 1.
    if (isLooping && length > 0) {
      while (time_ >= length) time_ -= length;
    } else {
      time_ = length;
      state_ = State::Paused;
    }
    // Raised once per update, even when several passes were skipped over. A handler may call
    // SetClip and drop the clip, which Show checks for.
    loopPointReached.Raise();
  }
  Show();
}

void VideoPlayer::Show() {
  if (!clip_) return;
  frame_ = clip_->FrameAt(time_);
  if (targetImage) targetImage->pixels = frame_;
}

}  // namespace engine
