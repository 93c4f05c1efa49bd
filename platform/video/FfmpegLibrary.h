#pragma once
// FFmpeg's decoding functions, loaded at the first clip rather than at start: FFmpeg brings some 140
// shared libraries with it, and a run that plays no clip should not carry them in its memory.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/pixdesc.h>
}

namespace engine {

#define MF_FFMPEG_FUNCTIONS(F)                                                                                   \
  F(av_strerror) F(av_malloc) F(av_free) F(av_freep) F(av_get_pix_fmt_name) F(av_frame_alloc) F(av_frame_free)   \
  F(av_frame_unref) F(av_packet_alloc) F(av_packet_free) F(av_packet_unref) F(avio_alloc_context)               \
  F(avio_context_free) F(avformat_alloc_context) F(avformat_open_input) F(avformat_find_stream_info)           \
  F(avformat_close_input) F(av_find_best_stream) F(av_read_frame) F(av_seek_frame) F(avcodec_alloc_context3)     \
  F(avcodec_free_context) F(avcodec_parameters_to_context) F(avcodec_open2) F(avcodec_send_packet)              \
  F(avcodec_receive_frame) F(avcodec_flush_buffers)

struct FfmpegLibrary {
#define MF_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  MF_FFMPEG_FUNCTIONS(MF_FFMPEG_POINTER)
#undef MF_FFMPEG_POINTER

  // The functions, loaded once for the process; null with the reason in `error` when the libraries
  // of the version we were built with are missing.
  static const FfmpegLibrary* Get(std::string* error = nullptr);
};

}  // namespace engine
