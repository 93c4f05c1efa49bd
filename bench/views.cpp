// Registering the UI packages, building the main screen's tab widget with its nested views, and
// hit-testing points against it.
#include <benchmark/benchmark.h>

#ifdef MORVENFOLD_UI_VIEWS
#include <random>
#include <string>

#include "foundation/ui/UiPackageList.h"
#include "platform/ui/UI.h"
#include "views/MainPage/UI_MainTabWidget.h"

namespace {

// Times registering the UI packages, creating the main tab widget from them, the two together, and
// hit tests on the finished widget. The widget is created from registered packages and the
// registry is global, so each benchmark registers before it creates, and disposes of its view
// before it empties the registry. Clean-up that has to happen in every round runs with the clock
// paused.
const std::string kAssets = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";
void RegisterAll() { RegisterUiPackages(kAssets); }

void BM_RegisterAllPackages(benchmark::State& state) {
  for (auto _ : state) {
    RegisterAll();
    state.PauseTiming();
    // With the registry emptied, the next round registers everything afresh instead of on top of
    // this round's packages.
    fgui::UIPackage::RemoveAllPackages();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 22);
}
BENCHMARK(BM_RegisterAllPackages)->Unit(benchmark::kMillisecond);

void BM_CreateAndBindMainTabWidget(benchmark::State& state) {
  RegisterAll();
  for (auto _ : state) {
    auto view = MainPage::UI_MainTabWidget::CreateInstance();
    // Follows the links down to a button inside a nested view, so the result used depends on the
    // nested binding and not just on the outer object.
    benchmark::DoNotOptimize(view->m_TownBuildManage->m_windowframe->m_closeButton);
    state.PauseTiming();
    view->Dispose();
    state.ResumeTiming();
  }
  fgui::UIPackage::RemoveAllPackages();
}
BENCHMARK(BM_CreateAndBindMainTabWidget)->Unit(benchmark::kMicrosecond);

void BM_RegisterCreateAndBindMainTabWidget(benchmark::State& state) {
  for (auto _ : state) {
    RegisterAll();
    auto view = MainPage::UI_MainTabWidget::CreateInstance();
    benchmark::DoNotOptimize(view);
    state.PauseTiming();
    view->Dispose();
    fgui::UIPackage::RemoveAllPackages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegisterCreateAndBindMainTabWidget)->Unit(benchmark::kMillisecond);

void BM_HitTest10000PointsOnMainTabWidget(benchmark::State& state) {
  RegisterAll();
  auto view = MainPage::UI_MainTabWidget::CreateInstance();
  auto root = fgui::GRoot::inst();
  // The stage tests what hangs under GRoot, so the widget's own object has to be added there
  // first.
  root->AddChild(view->view);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0.f, 1080.f), y(0.f, 1920.f);
  std::vector<fgui::Vec2> points(10000);
  for (auto& p : points) p = {x(rng), y(rng)};
  for (auto _ : state) {
    int hits = 0;
    for (const auto& p : points) hits += fgui::Stage::inst().HitTest(p) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  view->Dispose();
  fgui::UIPackage::RemoveAllPackages();
}
BENCHMARK(BM_HitTest10000PointsOnMainTabWidget)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
