// Wall time from the first frame of the boot scene to the level-loaded event, headless: the preload
// of the fonts, the 22 packages and all five towns' 195 sheets, then the three scenes of "shipin"
// and the attachment of the game's components.
#include <benchmark/benchmark.h>

#include <chrono>

#include "foundation/SceneEvent.h"
#include "platform/core/Log.h"
#include "tests/foundation/BootWorld.h"

static void BM_BootToFirstLevel(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BootWorld>("bench");
    bool loaded = false;
    auto sub = SceneEvent::OnPostFiniSceneLoad.Subscribe([&](const std::string&) { loaded = true; });
    world->OpenBootScene();
    state.ResumeTiming();
    int frames = 0;
    while (!loaded && frames < 10000) {
      world->engine.Step(0.02f);
      ++frames;
    }
    state.PauseTiming();
    SceneEvent::OnPostFiniSceneLoad.Unsubscribe(sub);
    if (!loaded) state.SkipWithError("the level never loaded");
    state.counters["frames"] = frames;
    world.reset();
    state.ResumeTiming();
  }
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_BootToFirstLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
