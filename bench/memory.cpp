// The game's memory over a one-hour headless run of a fully built "shipin" (every branch built, every
// restaurant signed, 40 riders) at 60 frames per second: the resident size after the boot, after ten
// simulated minutes and at the end, and the peak of the whole run (VmHWM), in MB. A flat run ends
// where it stood after ten minutes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "tests/delivery/EndToEndWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A "VmXXX:  1234 kB" line of /proc/self/status, in MB.
double StatusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':')
      return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0.0;
}

void BM_FullTownHourRss(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    auto world = std::make_unique<EndToEndWorld>("bench_memory", kFrame);
    if (!world->Boot()) {
      state.SkipWithError("the town did not load");
      break;
    }
    state.counters["rss_boot_mb"] = StatusMb("VmRSS");
    world->BuildBranches(1000);
    world->SignRestaurants(1000);
    world->HireRiders(static_cast<int>(state.range(0)));
    double lowest = 1e9, highest = 0;
    for (int minute = 1; minute <= 60; ++minute) {
      world->Simulate(60.0f);
      const double rss = StatusMb("VmRSS");
      if (minute == 10) state.counters["rss_10min_mb"] = rss;
      if (minute >= 10) {
        lowest = std::min(lowest, rss);
        highest = std::max(highest, rss);
      }
    }
    state.counters["rss_60min_mb"] = StatusMb("VmRSS");
    // How far the resident size moved over the last fifty minutes.
    state.counters["rss_spread_mb"] = highest - lowest;
    state.counters["peak_rss_mb"] = StatusMb("VmHWM");
    state.counters["orders"] = static_cast<double>(Company::Instance()->OrderCount());
    world.reset();
  }
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_FullTownHourRss)->Arg(40)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
