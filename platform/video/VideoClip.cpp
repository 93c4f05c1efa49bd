/*
 * Decodes a video held in memory into RGBA images, picked by time. Load and FromBytes give the
 * clip its bytes, and Open builds an FFmpeg demuxer and decoder that read them through callbacks.
 * FrameAt then drives everything: it keeps the frame on show and one decoded frame ahead of it,
 * calls DecodeNext to move forward and Rewind to go back. These calls share the decoder position
 * and the two frames without a lock, so calls on one clip must not overlap.
 */
#include "platform/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/Assets.h"

#include "platform/video/FfmpegLibrary.h"

namespace engine {

namespace {

// Reached only after Open loaded the library.
const FfmpegLibrary& Av() { return *FfmpegLibrary::Get(); }

}  // namespace

// Owns the FFmpeg objects of one opening and serves as the file they read. FFmpeg holds this
// object's address for the callbacks, so it must not move, and bytes must outlive it.
struct VideoClip::Decoder {
  AVFormatContext* fmt = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double timeBase = 0;
  std::int64_t startPts = 0;
  const std::string* bytes = nullptr;
  std::size_t pos = 0;
  bool drained = false;  // the end of the stream was sent to the decoder

  // Also runs after an Open that stopped halfway, so members may still be null. The container is
  // closed before the I/O context it reads through, which FFmpeg leaves to the caller for custom
  // I/O. The buffer is freed through io because FFmpeg may have replaced the one first given.
  ~Decoder() {
    Av().av_frame_free(&frame);
    Av().av_packet_free(&packet);
    Av().avcodec_free_context(&codec);
    if (fmt) Av().avformat_close_input(&fmt);
    if (io) {
      Av().av_freep(&io->buffer);
      Av().avio_context_free(&io);
    }
  }

  // Hands out at most what is left: a 10000-byte clip read in 4096-byte steps gives 4096, 4096,
  // 1808 and then the end-of-file code.
  static int Read(void* opaque, std::uint8_t* buf, int size) {
    auto* d = static_cast<Decoder*>(opaque);
    if (d->pos >= d->bytes->size()) return AVERROR_EOF;
    const std::size_t n = std::min(static_cast<std::size_t>(size), d->bytes->size() - d->pos);
    std::memcpy(buf, d->bytes->data() + d->pos, n);
    d->pos += n;
    return static_cast<int>(n);
  }
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* d = static_cast<Decoder*>(opaque);
    const auto size = static_cast<std::int64_t>(d->bytes->size());
    // A size query answers with the length and leaves the position alone.
    if (whence == AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<std::int64_t>(d->pos) : size;
    const std::int64_t to = base + offset;
    // A target equal to the size is allowed, and the next Read then reports the end. A refused
    // seek keeps the old position.
    if (to < 0 || to > size) return -1;
    d->pos = static_cast<std::size_t>(to);
    return to;
  }
};

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Av().av_strerror(code, text, sizeof text);
  return text;
}

std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Planar 4:2:0 YUV (studio or full range, BT.601) to RGBA.
void ToRgba(const AVFrame& f, bool fullRange, RgbaImage& out) {
  out.width = f.width;
  out.height = f.height;
  out.pixels.resize(static_cast<std::size_t>(f.width) * f.height * 4);
  for (int y = 0; y < f.height; ++y) {
    const std::uint8_t* py = f.data[0] + static_cast<std::ptrdiff_t>(y) * f.linesize[0];
    // One chroma sample covers a 2x2 block, so rows 0 and 1 both read chroma row 0. Rows are
    // stepped by linesize, which can be larger than the visible width.
    const std::uint8_t* pu = f.data[1] + static_cast<std::ptrdiff_t>(y / 2) * f.linesize[1];
    const std::uint8_t* pv = f.data[2] + static_cast<std::ptrdiff_t>(y / 2) * f.linesize[2];
    std::uint8_t* o = &out.pixels[static_cast<std::size_t>(y) * f.width * 4];
    for (int x = 0; x < f.width; ++x, o += 4) {
      const int d = pu[x / 2] - 128, e = pv[x / 2] - 128;
      if (fullRange) {
        const int c = py[x] * 256;
        // Fixed point with 8 fraction bits: 359/256 is about 1.402, and adding 128 rounds before
        // the shift.
        o[0] = Clamp8((c + 359 * e + 128) >> 8);
        o[1] = Clamp8((c - 88 * d - 183 * e + 128) >> 8);
        o[2] = Clamp8((c + 454 * d + 128) >> 8);
      } else {
        // Studio range puts black at 16 and white at 235, and 298/256 stretches that to 0..255:
        // with neutral chroma, 235 gives (219 * 298 + 128) >> 8 = 255.
        const int c = (py[x] - 16) * 298;
        o[0] = Clamp8((c + 409 * e + 128) >> 8);
        o[1] = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
        o[2] = Clamp8((c + 516 * d + 128) >> 8);
      }
      o[3] = 255;
    }
  }
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

// Defined here because destroying dec_ needs the complete Decoder type.
VideoClip::~VideoClip() = default;

std::shared_ptr<VideoClip> VideoClip::Load(const std::string& assetPath, std::string* error) {
  std::string why;
  auto asset = Assets::Global().Load(assetPath, AssetType::Any, &why);
  if (!asset) {
    if (error) *error = "video clip " + assetPath + ": " + why;
    return nullptr;
  }
  std::string bytes = asset->bytes;
  Assets::Global().Release(assetPath, AssetType::Any);  // the clip keeps its own copy
  return FromBytes(std::move(bytes), assetPath, error);
}

std::shared_ptr<VideoClip> VideoClip::FromBytes(std::string bytes, const std::string& name, std::string* error) {
  std::shared_ptr<VideoClip> clip(new VideoClip());
  clip->name_ = name;
  // The bytes must be in their final place before Open, which stores a pointer to them in the
  // decoder.
  clip->bytes_ = std::move(bytes);
  std::string why;
  if (!clip->Open(&why)) {
    if (error) *error = "video clip " + name + ": " + why;
    return nullptr;
  }
  return clip;
}

bool VideoClip::Open(std::string* error) {
  std::string why;
  // Must come first: Av() dereferences the library without a check, and so does the Decoder's
  // destructor.
  if (!FfmpegLibrary::Get(&why)) return Fail(error, why);
  dec_ = std::make_unique<Decoder>();
  Decoder& d = *dec_;
  d.bytes = &bytes_;
  constexpr int kBuffer = 4096;
  auto* buffer = static_cast<unsigned char*>(Av().av_malloc(kBuffer));
  d.io = Av().avio_alloc_context(buffer, kBuffer, 0, &d, &Decoder::Read, nullptr, &Decoder::Seek);
  if (!d.io) {
    // Without an I/O context the Decoder does not know the buffer, so it is freed here.
    Av().av_free(buffer);
    return Fail(error, "out of memory");
  }
  d.fmt = Av().avformat_alloc_context();
  d.fmt->pb = d.io;
  d.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure FFmpeg frees the context and nulls d.fmt, so the destructor then has only the I/O
  // part to release.
  if (int r = Av().avformat_open_input(&d.fmt, name_.c_str(), nullptr, nullptr); r < 0)
    return Fail(error, "not a video container (" + AvError(r) + ")");
  if (int r = Av().avformat_find_stream_info(d.fmt, nullptr); r < 0) return Fail(error, "no stream information (" + AvError(r) + ")");
  const AVCodec* codec = nullptr;
  d.stream = Av().av_find_best_stream(d.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (d.stream < 0 || !codec) return Fail(error, "no video stream that can be decoded");
  AVStream* s = d.fmt->streams[d.stream];
  d.codec = Av().avcodec_alloc_context3(codec);
  if (!d.codec || Av().avcodec_parameters_to_context(d.codec, s->codecpar) < 0) return Fail(error, "decoder set-up failed");
  d.codec->thread_count = 1;  // frames in order and the same on every machine
  if (int r = Av().avcodec_open2(d.codec, codec, nullptr); r < 0) return Fail(error, "decoder did not open (" + AvError(r) + ")");
  // ToRgba reads three 8-bit planes with halved chroma, so any other layout is refused here.
  if (d.codec->pix_fmt != AV_PIX_FMT_YUV420P && d.codec->pix_fmt != AV_PIX_FMT_YUVJ420P)
    return Fail(error, std::string("unsupported pixel format ") + (Av().av_get_pix_fmt_name(d.codec->pix_fmt) ? Av().av_get_pix_fmt_name(d.codec->pix_fmt) : "?"));
  d.packet = Av().av_packet_alloc();
  d.frame = Av().av_frame_alloc();
  if (!d.packet || !d.frame) return Fail(error, "out of memory");

  d.timeBase = av_q2d(s->time_base);
  d.startPts = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  width_ = d.codec->width;
  height_ = d.codec->height;
  AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
  frameRate_ = rate.num && rate.den ? av_q2d(rate) : 0;
  // The stream's duration counts in its own time base, the container's in AV_TIME_BASE units:
  // 900000 ticks of 1/90000 s make 10 s.
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0) length_ = s->duration * d.timeBase;
  else if (d.fmt->duration != AV_NOPTS_VALUE && d.fmt->duration > 0) length_ = static_cast<double>(d.fmt->duration) / AV_TIME_BASE;
  // Without a stored count it is estimated: 10 s at 30000/1001 frames per second is 299.7, rounded
  // to 300.
  frameCount_ = s->nb_frames > 0 ? s->nb_frames : static_cast<std::int64_t>(std::llround(length_ * frameRate_));
  return true;
}

// Puts the next picture into next_ and its time into nextTime_, feeding packets until the decoder
// yields one. False means the end of the stream or a decoder error, and next_ is then not
// refilled.
bool VideoClip::DecodeNext() {
  Decoder& d = *dec_;
  for (;;) {
    int r = Av().avcodec_receive_frame(d.codec, d.frame);
    if (r == 0) {
      auto image = std::make_shared<RgbaImage>();
      ToRgba(*d.frame, d.codec->pix_fmt == AV_PIX_FMT_YUVJ420P || d.frame->color_range == AVCOL_RANGE_JPEG, *image);
      std::int64_t pts = d.frame->best_effort_timestamp;
      if (pts == AV_NOPTS_VALUE) pts = d.frame->pts;
      // Times count from the stream's start: pts 6000 with start 3000 and a 1/90000 time base is
      // 0.033 s. A frame without a timestamp takes the time of the one on show, or 0 if there is
      // none.
      nextTime_ = pts == AV_NOPTS_VALUE ? (frameTime_ < 0 ? 0 : frameTime_) : (pts - d.startPts) * d.timeBase;
      next_ = std::move(image);
      Av().av_frame_unref(d.frame);
      return true;
    }
    if (r != AVERROR(EAGAIN) || d.drained) return false;
    r = Av().av_read_frame(d.fmt, d.packet);
    if (r < 0) {
      // A null packet makes the decoder release the frames it still holds back; drained ends the
      // loop once those are out.
      Av().avcodec_send_packet(d.codec, nullptr);
      d.drained = true;
      continue;
    }
    if (d.packet->stream_index == d.stream) Av().avcodec_send_packet(d.codec, d.packet);
    Av().av_packet_unref(d.packet);
  }
}

bool VideoClip::Rewind() {
  Decoder& d = *dec_;
  if (Av().av_seek_frame(d.fmt, d.stream, d.startPts, AVSEEK_FLAG_BACKWARD) < 0) {
    // A container that cannot seek is read again from its first byte.
    dec_.reset();
    std::string why;
    if (!Open(&why)) return false;
  } else {
    // Drops frames buffered from the old position and lets a drained decoder accept packets again.
    Av().avcodec_flush_buffers(d.codec);
    d.drained = false;
  }
  shown_.reset();
  next_.reset();
  frameTime_ = nextTime_ = -1;
  ended_ = false;
  return true;
}

// Returns the latest frame whose time is not after the request. With frames at 0, 0.04 and 0.08,
// asking for 0.05 shows 0.04 and holds 0.08 ready; asking for 0.01 next rewinds and decodes from
// the start.
std::shared_ptr<const RgbaImage> VideoClip::FrameAt(double seconds) {
  if (!dec_) return shown_;
  // The inner max keeps the clamp's bounds in order; with a length of 0, each request becomes time
  // 0.
  const double t = std::clamp(seconds, 0.0, std::max(length_, 0.0));
  constexpr double kEps = 1e-6;
  if (shown_ && t + kEps < frameTime_ && !Rewind()) return nullptr;
  if (!shown_) {
    if (!DecodeNext()) return nullptr;
    shown_ = std::move(next_);
    frameTime_ = nextTime_;
    ended_ = !DecodeNext();
  }
  // A jump ahead decodes each frame on the way, since later frames may depend on them. After the
  // last one, that frame stays on show.
  while (!ended_ && nextTime_ <= t + kEps) {
    shown_ = std::move(next_);
    frameTime_ = nextTime_;
    ended_ = !DecodeNext();
  }
  return shown_;
}

}  // namespace engine
