#pragma once
// A video clip read from an asset with FFmpeg's demuxers and decoders: its length, frame rate and size,
// and its frames as RGBA pictures, decoded on demand in play order (a step back starts again from the
// clip's start).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/RgbaImage.h"

namespace engine {

class VideoClip {
public:
  ~VideoClip();
  VideoClip(const VideoClip&) = delete;
  VideoClip& operator=(const VideoClip&) = delete;

  // The clip at an asset path (read through the asset cache); null with a reason when it is missing
  // or not a video FFmpeg can decode.
  static std::shared_ptr<VideoClip> Load(const std::string& assetPath, std::string* error = nullptr);
  // The clip in a file's bytes; name is for messages.
  static std::shared_ptr<VideoClip> FromBytes(std::string bytes, const std::string& name, std::string* error = nullptr);

  const std::string& Name() const { return name_; }
  double Length() const { return length_; }  // seconds
  double FrameRate() const { return frameRate_; }
  std::int64_t FrameCount() const { return frameCount_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The frame shown at a time since the clip's start (clamped to the clip): the last frame whose
  // presentation time is not after it. Null only when the clip yields no frame at all.
  std::shared_ptr<const RgbaImage> FrameAt(double seconds);
  // Presentation time of the frame FrameAt gave last; -1 before the first.
  double FrameTime() const { return frameTime_; }

private:
  struct Decoder;
  VideoClip() = default;
  bool Open(std::string* error);
  bool DecodeNext();  // the next frame into next_; false at the end of the stream
  bool Rewind();

  std::string name_;
  std::string bytes_;
  std::unique_ptr<Decoder> dec_;
  double length_ = 0;
  double frameRate_ = 0;
  std::int64_t frameCount_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<RgbaImage> shown_, next_;
  double frameTime_ = -1, nextTime_ = -1;
  bool ended_ = false;
};

}  // namespace engine
