// The navigation bake of each level scene, which runs once per level load when the first agent asks
// for a path, and the plain scene-file load of each town for comparison (the game's own component
// attachment is measured by bench_boot).
#include <benchmark/benchmark.h>

#include "foundation/SceneConfig.h"
#include "platform/core/Log.h"
#include "tests/town/SceneNavWorld.h"

namespace {

const std::vector<std::string>& Scenes() {
  static const std::vector<std::string> scenes = [] {
    std::vector<std::string> s = SceneConfig::SceneList;
    s.push_back("gongsishinei");
    return s;
  }();
  return scenes;
}

// Second argument: the cell size in thousandths, 0 for the scene's own (0.5); the others show what a
// finer grid would cost.
void BM_NavMeshBake(benchmark::State& state) {
  const std::string& name = Scenes()[state.range(0)];
  scenenav::LoadedScene scene(name);
  engine::NavMeshSurface* surface = scene.Loaded() ? scene.Surface() : nullptr;
  if (!surface) {
    state.SkipWithError("no scene or no navigation surface");
    return;
  }
  if (state.range(1) > 0) surface->cellSize = static_cast<float>(state.range(1)) / 1000.0f;
  state.SetLabel(name + " cell " + std::to_string(surface->cellSize));
  bool built = true;
  for (auto _ : state) {
    // Each iteration bakes: none of the kept bakes is reused.
    state.PauseTiming();
    engine::NavMesh::ForgetBakes();
    state.ResumeTiming();
    built = surface->BuildNavMesh() && built;
  }
  if (!built) state.SkipWithError("the bake found nothing walkable");
}
BENCHMARK(BM_NavMeshBake)->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 250, 167}})->Unit(benchmark::kMillisecond);

// The same scene's mesh built again (the level loaded again): the kept bake of the same boxes.
void BM_NavMeshRebuildSame(benchmark::State& state) {
  const std::string& name = Scenes()[state.range(0)];
  scenenav::LoadedScene scene(name);
  engine::NavMeshSurface* surface = scene.Loaded() ? scene.Surface() : nullptr;
  if (!surface || !surface->BuildNavMesh()) {
    state.SkipWithError("no scene, no navigation surface or nothing walkable");
    return;
  }
  state.SetLabel(name);
  const int bakes = engine::NavMesh::BakeCount();
  bool built = true;
  for (auto _ : state) built = surface->BuildNavMesh() && built;
  if (!built) state.SkipWithError("the mesh was not built");
  if (engine::NavMesh::BakeCount() != bakes) state.SkipWithError("the same boxes were baked again");
}
BENCHMARK(BM_NavMeshRebuildSame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SceneFileLoad(benchmark::State& state) {
  const std::string& name = Scenes()[state.range(0)];
  state.SetLabel(name);
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    scenenav::LoadedScene scene(name);
    if (!scene.Loaded()) state.SkipWithError("the scene did not load");
  }
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_SceneFileLoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

// A town switch of the running game, from the request to the level-loaded state: the boot scene
// again, the three scenes of the town and the attachment of the game's components. The switch back
// to "shipin" between iterations is not timed.
#include "foundation/RpcInvoke.h"
#include "tests/foundation/BootWorld.h"

namespace {

void BM_TownLevelSwitch(benchmark::State& state) {
  const std::string& town = SceneConfig::SceneList[state.range(0)];
  state.SetLabel(town);
  engine::Log::SetStderr(false);
  BootWorld world("bench_levels");
  auto loadedAs = [&](const std::string& name) {
    return world.RunUntil([&] { return world.LevelLoaded() && SceneHelper::Instance()->curScene == name; }, 120);
  };
  world.OpenBootScene();
  if (!loadedAs("shipin")) state.SkipWithError("the first level never loaded");
  const std::string away = town == "shipin" ? "Sanya" : "shipin";
  for (auto _ : state) {
    state.PauseTiming();
    RpcInvoke::StartLoadLevel(away);
    if (!loadedAs(away)) state.SkipWithError("the switch away never finished");
    state.ResumeTiming();
    RpcInvoke::StartLoadLevel(town);
    if (!loadedAs(town)) state.SkipWithError("the level never loaded");
  }
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_TownLevelSwitch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
