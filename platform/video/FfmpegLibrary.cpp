/*
 * Opens the FFmpeg libraries at run time and fills one process-wide table of function pointers.
 * The first Get does the work; later calls return the same table or the same stored reason.
 */
#include "platform/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) {
  static std::once_flag once;
  static FfmpegLibrary library;
  static std::string failure;
  static bool loaded = false;
  // Runs once even when threads race for it. A failure is kept as well, so a later Get does not
  // try again.
  std::call_once(once, [] {
    // The sonames of the headers we were built with: another major version has another layout.
    const std::string names[] = {"libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
                                 "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
                                 "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)};
    void* handles[3] = {};
    for (int i = 0; i < 3; ++i) {
      handles[i] = ::dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the process
      if (!handles[i]) {
        const char* why = ::dlerror();
        failure = "FFmpeg not loaded: " + names[i] + ": " + (why ? why : "unknown error");
        return;
      }
    }
    auto find = [&](const char* name) -> void* {
      // The first library that yields the name wins, so the function list need not say which
      // library holds which function.
      for (void* h : handles)
        if (void* p = ::dlsym(h, name)) return p;
      return nullptr;
    };
#define MF_FFMPEG_LOAD(name)                                               \
  library.name = reinterpret_cast<decltype(library.name)>(find(#name));    \
  if (!library.name) {                                                     \
    failure = std::string("FFmpeg not loaded: no function ") + #name;      \
    return;                                                                \
  }
    // Each expansion returns from the lambda, not from Get, at the first missing function; loaded
    // then stays false and the partly filled table is not handed out.
    MF_FFMPEG_FUNCTIONS(MF_FFMPEG_LOAD)
#undef MF_FFMPEG_LOAD
    loaded = true;
  });
  if (loaded) return &library;
  if (error) *error = failure;
  return nullptr;
}

}  // namespace engine
