// Scene taps through the Bullet world: 10,000 rays from the town camera against the "shipin" town.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "foundation/BootComponentTypes.h"
#include "platform/assets/Assets.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace {

// The shipin scene loaded into an engine of its own. The loader is declared after the engine it
// works on, so it is destroyed first.
struct Town {
  engine::Engine engine;
  std::unique_ptr<engine::SceneLoader> loader;
  // Points into the engine's scene, so it is valid only as long as this struct; null when the node
  // or its camera component was not found.
  engine::Camera* camera = nullptr;

  Town() {
    // The asset store is global and outlives a Town. The library may call the benchmark function
    // several times while it settles the iteration count, so each Town starts by clearing it.
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    // The scene's own game components (camera rig, town input) must be known to the loader.
    static bool registered = (RegisterBootComponentTypes(engine::ComponentRegistry::Global()), true);
    (void)registered;
    loader = std::make_unique<engine::SceneLoader>(engine, engine::Assets::Global(), engine::ComponentRegistry::Global());
    auto op = loader->LoadSceneAsync("Assets/Scenes/Morvenfold/shipin/shipin", engine::LoadSceneMode::Single);
    // Nothing else drives the load, so assets and frames are advanced by hand. The cap of 600
    // passes, 12 simulated seconds, ends a load that never finishes.
    for (int i = 0; i < 600 && !op->IsDone(); ++i) {
      engine::Assets::Global().Advance();
      engine.Step(0.02f);
    }
    engine.Step(0.02f);
    if (op->Failed()) engine::Log::Error("shipin: " + op->Error());
    engine::Node* cam = engine.Find("Main Camera");
    camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
  }
};

void BM_RaycastTaps(benchmark::State& state) {
  Town town;
  if (!town.camera) {
    state.SkipWithError("no town camera in the shipin scene");
    return;
  }
  // No frame is stepped in the timed loop, so one sync up front is enough and every pass casts
  // against the same colliders.
  engine::Physics::SyncTransforms();
  std::int64_t hits = 0;
  for (auto _ : state) {
    // 100 columns by 100 rows: i = 257 is column 57, row 2, the point (615.6, 38.4); the last is
    // (1069.2, 1900.8).
    for (int i = 0; i < 10000; ++i) {
      // A grid of screen points over the portrait screen.
      engine::Vector2 p{static_cast<float>((i % 100) * 10.8f), static_cast<float>((i / 100) * 19.2f)};
      engine::RaycastHit hit;
      hits += engine::InputSystem::PickCollider(p, hit);
    }
  }
  state.counters["colliders"] = static_cast<double>(engine::Physics::ColliderCount());
  // For example, 24,000 hits in 3 iterations are 24,000 / 30,000 = 0.8.
  state.counters["hit_share"] = static_cast<double>(hits) / (10000.0 * state.iterations());
  state.counters["taps_per_s"] = benchmark::Counter(10000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastTaps)->Unit(benchmark::kMillisecond);

}  // namespace
