// Hit testing and building of a deep UI component tree.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

namespace {

// Times hit tests, taps and building on one generated component tree. DeepPackage describes the
// tree as plain data, and each benchmark registers it as "Bench" and builds Level0 from it,
// through Scene, a UIPanel or CreateObject directly. The package registry and the stage outlive a
// single benchmark, so each one disposes of its tree and then removes the package, leaving nothing
// behind for the next.
constexpr int kLevels = 6;  // Level0 (root, 1080x1920) .. Level5 (leaf cards)
constexpr int kFanOut = 4;

// A package where each level holds kFanOut cards of the next level, laid out in a grid inside it,
// and each leaf holds 8 images, 2 text fields and 2 buttons: 4^5 leaves, about 13,000 objects.
fgui::PackageDesc DeepPackage() {
  fgui::PackageDesc p;
  p.id = "bench001";
  p.name = "Bench";
  fgui::ItemDesc btn;
  btn.id = "btn00";
  btn.name = "Btn";
  btn.type = "component";
  btn.extension = "Button";
  btn.width = 40;
  btn.height = 20;
  fgui::ChildDesc title;
  title.name = "title";
  title.kind = "text";
  title.width = 40;
  title.height = 20;
  btn.children.push_back(title);
  p.items.push_back(btn);
  // The size halves with each level: 1080x1920, 540x960 and so on, down to 33.75x60 for a leaf
  // card.
  float w = 1080, h = 1920;
  for (int level = 0; level < kLevels; ++level) {
    fgui::ItemDesc item;
    item.id = "lv" + std::to_string(level) + "00";
    item.name = "Level" + std::to_string(level);
    item.type = "component";
    item.width = w;
    item.height = h;
    if (level + 1 < kLevels) {
      for (int i = 0; i < kFanOut; ++i) {
        fgui::ChildDesc c;
        c.name = "c" + std::to_string(i);
        c.kind = "component";
        // Names an item that the next turn of the loop adds, so it can be resolved only once the
        // package is complete.
        c.src = "Level" + std::to_string(level + 1);
        // i % 2 is the column and i / 2, an integer division, the row: card 3 of Level0 lands at
        // 540, 960.
        c.x = (i % 2) * w / 2;
        c.y = (i / 2) * h / 2;
        c.width = w / 2;
        c.height = h / 2;
        // The turned card recurs at each level, so a leaf reached through card 3 every time lies
        // under five nested turns.
        if (i == 3) c.rotation = 5;  // some turned cards
        item.children.push_back(c);
      }
    } else {
      for (int i = 0; i < 12; ++i) {
        fgui::ChildDesc c;
        c.name = "leaf" + std::to_string(i);
        c.kind = i < 8 ? "image" : i < 10 ? "text" : "button";
        c.src = i >= 10 ? "Btn" : "";
        c.x = (i % 4) * w / 4;
        c.y = (i / 4) * h / 3;
        c.width = w / 4;
        c.height = h / 3;
        // leaf5 refuses touches and leaf6 is hidden, so the hit tests also meet children that
        // cannot be the answer.
        c.touchable = i != 5;
        c.visible = i != 6;
        item.children.push_back(c);
      }
    }
    p.items.push_back(item);
    w /= 2;
    h /= 2;
  }
  return p;
}

struct Scene {
  Scene() {
    fgui::UIPackage::AddPackage(DeepPackage(), "Bench");
    root = fgui::UIPackage::CreateObject("Bench", "Level0")->asCom();
    fgui::GRoot::inst()->AddChild(root);
    // The fixed seed gives each run the same points, which keeps the figures comparable.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
    for (int i = 0; i < 10000; ++i) points.push_back({x(rng), y(rng)});
  }
  ~Scene() {
    root->Dispose();
    fgui::UIPackage::RemovePackage("Bench");
  }
  std::shared_ptr<fgui::GComponent> root;
  std::vector<fgui::Vec2> points;
};

void BM_HitTest10000Points(benchmark::State& state) {
  Scene scene;
  int hits = 0;
  for (auto _ : state) {
    for (auto p : scene.points) hits += fgui::Stage::inst().HitTest(p) != nullptr;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.points.size()));
}
BENCHMARK(BM_HitTest10000Points)->Unit(benchmark::kMillisecond);

// The same tree on a screen panel inside an engine: every UI object is also a scene object, and
// each hit test first takes in scales written on those objects.
void BM_HitTest10000PointsInEngine(benchmark::State& state) {
  engine::Engine eng;
  fgui::UIPackage::AddPackage(DeepPackage(), "Bench");
  auto* node = engine::Node::Create("FUI_Main");
  auto* panel = node->AddComponent<fgui::UIPanel>();
  panel->packageName = "Bench";
  panel->componentName = "Level0";
  panel->SetSortingOrder(2);
  panel->CreateUI();
  // Same seed and ranges as in Scene, hence the same points: the difference from
  // BM_HitTest10000Points comes from the engine side.
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
  std::vector<fgui::Vec2> points;
  for (int i = 0; i < 10000; ++i) points.push_back({x(rng), y(rng)});
  int hits = 0;
  for (auto _ : state)
    for (auto p : points) hits += fgui::Stage::inst().HitTest(p) != nullptr;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
  panel->Dispose();
  fgui::UIPackage::RemovePackage("Bench");
}
BENCHMARK(BM_HitTest10000PointsInEngine)->Unit(benchmark::kMillisecond);

void BM_TapThroughStage10000(benchmark::State& state) {
  Scene scene;
  auto& st = fgui::Stage::inst();
  for (auto _ : state) {
    for (auto p : scene.points) {
      // Touches take y from the opposite edge to HitTest: a point at y 100 goes in as 1820. Begin
      // and end share the id and the place, so each pair is a tap without movement.
      st.TouchBegin(0, {p.x, 1920 - p.y});
      st.TouchEnd(0, {p.x, 1920 - p.y});
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.points.size()));
}
BENCHMARK(BM_TapThroughStage10000)->Unit(benchmark::kMillisecond);

void BM_BuildDeepTree(benchmark::State& state) {
  fgui::UIPackage::AddPackage(DeepPackage(), "Bench");
  for (auto _ : state) {
    auto obj = fgui::UIPackage::CreateObject("Bench", "Level0");
    benchmark::DoNotOptimize(obj.get());
    // Disposal is inside the timed loop, so the figure covers building and tearing down, and just
    // one of these trees is in use at a time.
    obj->Dispose();
  }
  fgui::UIPackage::RemovePackage("Bench");
}
BENCHMARK(BM_BuildDeepTree)->Unit(benchmark::kMillisecond);

}  // namespace
