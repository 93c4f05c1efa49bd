// The window back end's drawing on SDL's offscreen driver, through SDL's software renderer or its
// OpenGL one (Mesa's llvmpipe, held to the calling thread: one core): a frame of a fully built
// "shipin" with 40 riders and the main screen (the town's models, the cloud cover, the UI tree with
// its texts), and the start-up from nothing to the first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/SceneEvent.h"
#include "platform/core/Log.h"
#include "tests/delivery/EndToEndWorld.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>

#include "platform/window/SdlWindow.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The frame is drawn into memory and stays there, by the named renderer.
void Offscreen(const char* renderer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", renderer, 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  // llvmpipe rasterises on the thread that flushes, so the figure is one core's.
  setenv("LP_NUM_THREADS", "0", 0);
}

bool RendererIs(engine::SdlWindow& window, const char* name) {
  SDL_RendererInfo info{};
  SDL_Renderer* r = SDL_GetRenderer(window.Handle());
  return r && SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strcmp(info.name, name) == 0;
}

// The renderer's queued work done before the clock reads, GL's too: the frame's pixels are all in
// the drawable. GL's entry is looked up for each window, its library being reloaded with it.
class Finisher {
public:
  explicit Finisher(engine::SdlWindow& window) : renderer_(SDL_GetRenderer(window.Handle())) {
    if (SDL_GL_GetCurrentContext()) finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  }
  void operator()() const {
    if (renderer_) SDL_RenderFlush(renderer_);
    if (finish_) finish_();
  }

private:
  SDL_Renderer* renderer_;
  void (*finish_)() = nullptr;
};

// The size of the surface GL draws into, as EGL holds it (SDL reports the window's size instead);
// false where GL does not run through EGL.
bool EglSurfaceSize(int& w, int& h) {
  using GetDisplay = void* (*)();
  using GetSurface = void* (*)(int);
  using Query = unsigned (*)(void*, void*, int, int*);
  constexpr int kDraw = 0x3059, kWidth = 0x3057, kHeight = 0x3056;
  auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
  auto surface = reinterpret_cast<GetSurface>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
  auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("eglQuerySurface"));
  if (!display || !surface || !query || !display() || !surface(kDraw)) return false;
  return query(display(), surface(kDraw), kWidth, &w) && query(display(), surface(kDraw), kHeight, &h);
}
}  // namespace

static void BM_WindowFrameFullTown(benchmark::State& state, const char* renderer) {
  engine::Log::SetStderr(false);
  Offscreen(renderer);
  auto world = std::make_unique<EndToEndWorld>("bench_window", kFrame);
  if (!world->Boot()) {
    state.SkipWithError("the town did not load");
    engine::Log::SetStderr(true);
    return;
  }
  const int branches = world->BuildBranches(1000);
  const int restaurants = world->SignRestaurants(1000);
  const int riders = world->HireRiders(40);
  world->Simulate(30.0f);
  engine::SdlWindow window;
  std::string error;
  // Every canvas pixel drawn at 1920, as on a phone's screen (the offscreen window opens smaller).
  const int outH = static_cast<int>(state.range(0)), outW = outH * 1080 / 1920;
  window.SetOpeningSize(outW, outH);
  if (!window.Open(1080, 1920, error) || !RendererIs(window, renderer)) {
    state.SkipWithError(error.empty() ? (std::string("no ") + renderer + " renderer here").c_str() : error.c_str());
    window.Close();
    engine::Log::SetStderr(true);
    return;
  }
  int surfaceW = 0, surfaceH = 0;
  if (EglSurfaceSize(surfaceW, surfaceH) && (surfaceW != outW || surfaceH != outH)) {
    state.SkipWithError("the GL surface is not the window's size");
    window.Close();
    engine::Log::SetStderr(true);
    return;
  }
  const Finisher finish(window);
  window.DrawFrame(world->engine);  // fonts and text textures made once
  finish();
  for (auto _ : state) {
    window.DrawFrame(world->engine);
    window.Present();
    finish();
  }
  // MORVENFOLD_BENCH_SHOT=FILE keeps the measured frame as a picture, to see what was drawn.
  if (const char* shot = std::getenv("MORVENFOLD_BENCH_SHOT")) {
    std::string why;
    if (!window.SaveScreenshot(shot, why)) state.SkipWithError(why.c_str());
  }
  state.counters["branches"] = branches;
  state.counters["restaurants"] = restaurants;
  state.counters["riders"] = riders;
  if (surfaceH > 0) state.counters["gl_surface_h"] = surfaceH;
  window.Close();
  world.reset();
  engine::Log::SetStderr(true);
}
// The argument is the output's height in pixels: 1920 draws the canvas one to one.
BENCHMARK_CAPTURE(BM_WindowFrameFullTown, software, "software")
    ->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(BM_WindowFrameFullTown, opengl, "opengl")
    ->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// From an empty process state to the first frame drawn in the window (the boot scene's), and on to
// the first frame that shows the town.
static void BM_StartToFirstDrawnFrame(benchmark::State& state, const char* renderer) {
  engine::Log::SetStderr(false);
  Offscreen(renderer);
  double toTown = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto world = std::make_unique<BootWorld>("bench_start");
    bool loaded = false;
    auto sub = SceneEvent::OnPostFiniSceneLoad.Subscribe([&](const std::string&) { loaded = true; });
    engine::SdlWindow window;
    std::string error;
    if (!window.Open(1080, 1920, error) || !RendererIs(window, renderer)) {
      state.SkipWithError(error.empty() ? (std::string("no ") + renderer + " renderer here").c_str() : error.c_str());
      break;
    }
    world->OpenBootScene();
    world->engine.Step(kFrame);
    window.DrawFrame(world->engine);
    window.Present();
    Finisher{window}();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    for (int frames = 0; !loaded && frames < 10000; ++frames) world->engine.Step(kFrame);
    window.DrawFrame(world->engine);
    toTown += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SceneEvent::OnPostFiniSceneLoad.Unsubscribe(sub);
    window.Close();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["to_town_ms"] = 1000.0 * toTown / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  engine::Log::SetStderr(true);
}
BENCHMARK_CAPTURE(BM_StartToFirstDrawnFrame, software, "software")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_StartToFirstDrawnFrame, opengl, "opengl")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
#endif
