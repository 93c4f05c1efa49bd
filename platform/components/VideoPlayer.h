#pragma once
// Plays a video clip on game time (it stops while game time is stopped): the frame shown follows the
// play time and goes to the target canvas image. A clip that is not looping stops on its last frame
// at its length and reports itself paused; a clip that cannot be read is logged once and ends at once.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/graphics/RgbaImage.h"

namespace engine {

class VideoClip;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  bool playOnAwake = true;
  bool isLooping = false;
  Ref<CanvasImage> targetImage;  // shows the current frame; none is fine
  Event<> loopPointReached;      // the clip's end was reached (each pass when looping)

  // The clip's asset path; a new clip stops the player.
  const std::string& Clip() const { return clipPath_; }
  void SetClip(std::string assetPath);

  void Play();
  void Pause();
  void Stop();  // back to the start, not playing, not paused

  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsPrepared() const { return clip_ != nullptr; }
  double Time() const { return time_; }
  double Length() const;  // seconds; 0 before a clip is read
  std::int64_t FrameCount() const;
  double FrameRate() const;
  // The frame shown now; null before the clip was read or when it has none.
  std::shared_ptr<const RgbaImage> CurrentFrame() const { return frame_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  bool Prepare();
  void Show();

  std::string clipPath_;
  std::shared_ptr<VideoClip> clip_;
  std::shared_ptr<const RgbaImage> frame_;
  bool failed_ = false;  // the clip could not be read (logged once)
  State state_ = State::Stopped;
  double time_ = 0;
};

}  // namespace engine
