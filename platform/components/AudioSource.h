#pragma once
// A sound source as state; it sounds only through a back end.
#include <string>

#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
  const std::string& Clip() const { return clip_; }
  void SetClip(std::string assetPath) { clip_ = std::move(assetPath); }
  float Volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float Pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  bool Loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  bool Mute() const { return mute_; }
  void SetMute(bool m) { mute_ = m; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

  // Playing lasts until Stop or Pause: clips have no length without a back end.
  bool IsPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  void Pause() { playing_ = false; }

protected:
  void OnEnable() override {
    if (playOnAwake_ && !clip_.empty()) playing_ = true;
  }
  void OnDisable() override { playing_ = false; }

private:
  std::string clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
};

}  // namespace engine
