// The window back end's drawing, on SDL's offscreen driver with its software renderer (one core):
// a frame of a fully built "shipin" with 40 riders and the main screen (the town's models, the
// cloud cover, the UI tree with its texts), and the start-up from nothing to the first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "foundation/SceneEvent.h"
#include "platform/core/Log.h"
#include "tests/delivery/EndToEndWorld.h"

#ifdef MORVENFOLD_WINDOW
#include <SDL.h>

#include "platform/window/SdlWindow.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The frame is drawn into memory and stays there: no GL context to show it through.
void Offscreen() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}
}  // namespace

static void BM_WindowFrameFullTown(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Offscreen();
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
  if (!window.Open(1080, 1920, error)) {
    state.SkipWithError(error.c_str());
    engine::Log::SetStderr(true);
    return;
  }
  // Every canvas pixel drawn, as on a phone's screen (the offscreen window opens smaller).
  SDL_SetWindowSize(window.Handle(), static_cast<int>(state.range(0)) * 1080 / 1920, static_cast<int>(state.range(0)));
  window.DrawFrame(world->engine);  // fonts and text textures made once
  for (auto _ : state) {
    window.DrawFrame(world->engine);
    window.Present();
  }
  // MORVENFOLD_BENCH_SHOT=FILE keeps the measured frame as a picture, to see what was drawn.
  if (const char* shot = std::getenv("MORVENFOLD_BENCH_SHOT")) {
    std::string why;
    if (!window.SaveScreenshot(shot, why)) state.SkipWithError(why.c_str());
  }
  state.counters["branches"] = branches;
  state.counters["restaurants"] = restaurants;
  state.counters["riders"] = riders;
  window.Close();
  world.reset();
  engine::Log::SetStderr(true);
}
// The argument is the output's height in pixels: 1920 draws the canvas one to one.
BENCHMARK(BM_WindowFrameFullTown)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// From an empty process state to the first frame drawn in the window (the boot scene's), and on to
// the first frame that shows the town.
static void BM_StartToFirstDrawnFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Offscreen();
  double toTown = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto world = std::make_unique<BootWorld>("bench_start");
    bool loaded = false;
    auto sub = SceneEvent::OnPostFiniSceneLoad.Subscribe([&](const std::string&) { loaded = true; });
    engine::SdlWindow window;
    std::string error;
    if (!window.Open(1080, 1920, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    world->OpenBootScene();
    world->engine.Step(kFrame);
    window.DrawFrame(world->engine);
    window.Present();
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
BENCHMARK(BM_StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
#endif
