// Writes the tutorial's short video clips: small MPEG-4 files in MP4 containers, one per clip kind, each a
// few seconds of a coloured card with a moving ball, drawn frame by frame and encoded with libavcodec.
//
//   videogen Assets/Package/Video/Guide
//
// The output is bit-exact for one FFmpeg version, so a run over committed clips changes nothing.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/opt.h>
}

namespace {

// One row describes a whole clip. Its length becomes a frame count through kFps, so 1.5 seconds
// gives 18 frames.
struct ClipSpec {
  const char* file;
  double seconds;
  int r, g, b;  // the card's colour
  int motion;   // 0 left to right, 1 bouncing, 2 circling, 3 growing
};

// In the order of the tutorial's clip kinds: the switcher child of each kind holds that clip.
const ClipSpec kClips[] = {
    {"end.mp4", 1.0, 40, 40, 60, 3},     {"Happy.mp4", 2.0, 250, 190, 60, 1}, {"idle.mp4", 2.0, 90, 160, 220, 2},
    {"start.mp4", 1.5, 80, 200, 120, 0}, {"Tanshou.mp4", 2.0, 230, 110, 140, 1}, {"Guide.mp4", 3.0, 120, 100, 220, 0},
};
// Width and height must stay even: Draw fills chroma planes of half size, here 48 by 80, and an
// odd size would leave an edge uncovered.
constexpr int kWidth = 96, kHeight = 160, kFps = 12;

// Integer BT.601 conversion to limited range, with 128 added to round before the shift by 8. White
// gives y = (56100 + 128) >> 8 = 219, plus 16 = 235, and u = v = 128.
void Rgb2Yuv(int r, int g, int b, int& y, int& u, int& v) {
  y = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
  u = ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
  v = ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
}

// Places the ball from t, which runs from 0 on the first frame to 1 on the last, then fills the
// full-size luma plane and the two half-size chroma planes. A clip of one frame keeps t at 0 and
// avoids dividing by zero.
void Draw(AVFrame* f, const ClipSpec& c, int index, int frames) {
  const double t = frames > 1 ? static_cast<double>(index) / (frames - 1) : 0;
  const double pi = 3.14159265358979;
  double cx = kWidth / 2.0, cy = kHeight / 2.0, radius = 14;
  switch (c.motion) {
    // The centre goes from x = 12 to x = 84. With radius 14 the ball is cut by two pixels at both
    // ends, which is harmless because the loops visit only pixels inside the frame.
    case 0: cx = 12 + t * (kWidth - 24); break;
    // The absolute sine over 3 * pi makes three hops, with cy between 140 at the floor and 40 at
    // the top.
    case 1: cy = kHeight - 20 - std::fabs(std::sin(t * 3 * pi)) * (kHeight - 60); break;
    case 2: cx += std::cos(t * 2 * pi) * 28; cy += std::sin(t * 2 * pi) * 50; break;
    default: radius = 4 + t * 36; break;
  }
  int by, bu, bv, wy, wu, wv;
  Rgb2Yuv(c.r, c.g, c.b, by, bu, bv);
  Rgb2Yuv(255, 255, 255, wy, wu, wv);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool ball = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
      // A progress bar along the bottom tells the frame apart even where the ball stands still.
      const bool bar = y >= kHeight - 6 && x < static_cast<int>(t * kWidth);
      // Rows are linesize bytes apart, which can be more than the width because of alignment
      // padding.
      f->data[0][y * f->linesize[0] + x] = static_cast<std::uint8_t>(ball || bar ? wy : by);
    }
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth / 2; ++x) {
      // One chroma sample covers two by two pixels, so the ball is tested at the middle of that
      // block: x = 10 stands for pixels 20 and 21 and is tested at 20.5. The bar is left out here
      // and so keeps the card's tint.
      const double px = x * 2 + 0.5, py = y * 2 + 0.5;
      const bool ball = (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
      f->data[1][y * f->linesize[1] + x] = static_cast<std::uint8_t>(ball ? wu : bu);
      f->data[2][y * f->linesize[2] + x] = static_cast<std::uint8_t>(ball ? wv : bv);
    }
}

// Moves finished packets from the encoder to the file. EAGAIN (the encoder wants another frame)
// and EOF (it is fully flushed) both count as success, so the same loop serves normal frames and
// the final flush.
bool Drain(AVCodecContext* enc, AVFormatContext* out, AVStream* st, AVPacket* pkt) {
  for (;;) {
    int r = avcodec_receive_packet(enc, pkt);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // The encoder counts in frames of 1/12 second, but the muxer may choose another time base when
    // the header is written, so timestamps are converted for each packet.
    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    // This call takes over the packet's data and leaves pkt blank, so the loop can reuse it
    // without an unref.
    if (av_interleaved_write_frame(out, pkt) < 0) return false;
  }
}

// Encodes one clip. From the codec opening on, ok carries the first failure forward: later
// encoding steps are skipped, yet control still reaches the shared cleanup at the end.
bool Write(const std::string& path, const ClipSpec& c) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    std::fprintf(stderr, "videogen: this FFmpeg has no MPEG-4 encoder\n");
    return false;
  }
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0 || !out) return false;
  out->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* st = avformat_new_stream(out, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  enc->width = kWidth;
  enc->height = kHeight;
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  enc->time_base = AVRational{1, kFps};
  enc->framerate = AVRational{kFps, 1};
  enc->gop_size = kFps;
  enc->max_b_frames = 0;
  // A single thread, with the bitexact flags, keeps the output repeatable.
  enc->thread_count = 1;
  enc->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  // With the QSCALE flag quality is fixed rather than the bit rate. The value is in lambda units,
  // so this asks for quantiser 6.
  enc->global_quality = FF_QP2LAMBDA * 6;
  // MP4 keeps codec headers in the container instead of the stream, and the encoder must know this
  // before it is opened.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  bool ok = avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, enc) >= 0;
  st->time_base = enc->time_base;
  st->avg_frame_rate = enc->framerate;
  if (ok) ok = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "fflags", "+bitexact", 0);
  if (ok) ok = avformat_write_header(out, &opts) >= 0;
  av_dict_free(&opts);
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  frame->format = enc->pix_fmt;
  frame->width = kWidth;
  frame->height = kHeight;
  if (ok) ok = av_frame_get_buffer(frame, 0) >= 0;
  const int frames = static_cast<int>(std::lround(c.seconds * kFps));
  for (int i = 0; ok && i < frames; ++i) {
    // The encoder may still hold a reference to the previous frame's buffer. This gives the frame
    // a buffer of its own before Draw overwrites it.
    ok = av_frame_make_writable(frame) >= 0;
    Draw(frame, c, i, frames);
    frame->pts = i;
    ok = ok && avcodec_send_frame(enc, frame) >= 0 && Drain(enc, out, st, pkt);
  }
  // A null frame tells the encoder that input has ended, and Drain then collects what it still
  // holds. This must come before the trailer, which completes the file's index.
  ok = ok && avcodec_send_frame(enc, nullptr) >= 0 && Drain(enc, out, st, pkt);
  if (ok) ok = av_write_trailer(out) >= 0;
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&enc);
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: videogen OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const ClipSpec& c : kClips) {
    const std::string path = dir + "/" + c.file;
    // The first failure ends the run, and clips written before it stay on disk.
    if (!Write(path, c)) {
      std::fprintf(stderr, "videogen: could not write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
