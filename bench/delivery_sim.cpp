// A fully built "shipin" (every branch built, every restaurant signed) with 10, 40 and 100 riders,
// headless at 60 frames per second. One iteration is one simulated second (60 frames), ten minutes in all:
// sim_per_wall is simulated seconds per wall second, frame_cost the wall time of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/device/Calendar.h"
#include "platform/device/Random.h"
#include "platform/physics/Physics.h"
#include "tests/delivery/EndToEndWorld.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerIteration = 60;
constexpr float kWarmUpSeconds = 60.0f;
}  // namespace

static void BM_DeliveryTown(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Random::Global().Seed(1);  // the same town every run, so orders per second compare exactly
  const int riders = static_cast<int>(state.range(0));
  auto world = std::make_unique<EndToEndWorld>("bench_delivery", kFrame);
  // As the game does with a fixed frame time: the calendar on the game clock (incident deadlines).
  engine::Calendar::FollowClock([&eng = world->engine] { return eng.RealNow(); });
  if (!world->Boot()) {
    state.SkipWithError("the town did not load");
    world.reset();
    engine::Calendar::UseSystemClock();
    engine::Log::SetStderr(true);
    return;
  }
  const int branches = world->BuildBranches(1000);
  const int restaurants = world->SignRestaurants(1000);
  const int hired = world->HireRiders(riders);
  world->Simulate(kWarmUpSeconds);  // riders spread over the town
  const std::int64_t ordersBefore = Company::Instance()->OrderCount();

  for (auto _ : state)
    for (int i = 0; i < kFramesPerIteration; ++i) world->engine.Step(kFrame);

  const double frames = static_cast<double>(state.iterations()) * kFramesPerIteration;
  state.counters["sim_per_wall"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frame_cost"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["branches"] = branches;
  state.counters["restaurants"] = restaurants;
  state.counters["riders"] = hired;
  state.counters["orders_per_sim_s"] =
      static_cast<double>(Company::Instance()->OrderCount() - ordersBefore) / static_cast<double>(state.iterations());
  // What every frame walks: the engine's components and the colliders synced into the physics world.
  state.counters["components"] = static_cast<double>(world->engine.FindObjectsOfType<engine::Component>(true).size());
  state.counters["colliders"] = static_cast<double>(engine::Physics::ColliderCount());
  world.reset();
  engine::Calendar::UseSystemClock();
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_DeliveryTown)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
