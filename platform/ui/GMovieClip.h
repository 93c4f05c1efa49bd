#pragma once
// A frame animation of a package movie-clip item; it advances on the stage clock while playing.
#include <memory>

#include "platform/ui/GObject.h"
#include "platform/ui/Stage.h"

namespace fgui {

class GMovieClip : public GObject {
 public:
  GMovieClip();
  ~GMovieClip() override;

  bool playing() const { return playing_; }
  void SetPlaying(bool v);
  int frame() const { return frame_; }
  void SetFrame(int f);
  int frameCount() const;
  // Seconds per frame: the item's duration over its frames.
  float interval() const;
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  // The item the clip shows; also (re)starts the clock when playing.
  void SetItem(const std::shared_ptr<PackageItem>& item);

  void Dispose() override;

 private:
  bool Tick(float dt);
  void UpdateTicker();
  bool playing_ = true;
  int frame_ = 0;
  float timeScale_ = 1, acc_ = 0;
  Stage::TickerId ticker_ = 0;
};

}  // namespace fgui
