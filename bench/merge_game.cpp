// One frame of a full mini-game tray at 60 frames per second, headless: 60 boxes resting in the
// tray (neighbours of different groups, so nothing merges) and 10 boxes falling above them, kept
// falling by lifting each back to the top before it lands. Play is stopped so the counts stay fixed.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "data/GlobalData.h"
#include "data/GlobalDataManager.h"
#include "foundation/MainPageController.h"
#include "merge_game/MergeGameCfg.h"
#include "merge_game/MergeGameItem3D.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "tests/foundation/BootWorld.h"

namespace {

engine::Node* Put(BootWorld& w, MergeGameMain3D& game, int g, engine::Vector3 at) {
  auto group = MergeGameCfg::Config::cfg.at(g - 1);
  const MergeTemplate& tpl = group->ItemElements.at(0);
  engine::Node* n = w.loader->Instantiate(*tpl, game.itemContainer.Get());
  n->SetLocalPosition(at);
  auto* item = n->AddComponent<MergeGameItem3D>();
  item->Init(MergeGameItemGroup3D::NameOf(tpl), group, false);
  item->Fire();
  return n;
}

}  // namespace

static void BM_MergeTrayFrame(benchmark::State& state) {
  engine::Log::SetStderr(std::getenv("MORVENFOLD_BENCH_LOG") != nullptr);
  auto world = std::make_unique<BootWorld>("benchmerge");
  GlobalData& global = GlobalDataManager::GlobalData();
  global.IsNewGuide_1 = global.IsNewGuide_2 = true;
  world->OpenBootScene();
  if (!world->RunUntil([&] { return world->LevelLoaded(); }, 60)) {
    state.SkipWithError("the level never loaded");
    return;
  }
  world->Run(0.5f);
  MainPageController::Instance()->MergeGameHandle();
  world->Run(1.2f);
  MergeGameMain3D& game = *MergeGameMain3D::Instance();
  if (engine::Node* pending = game.nextItem.Get()) engine::DestroyImmediate(pending);
  game.nextItem = nullptr;
  game.gameEnd = true;
  const float floor = game.GetNode()->InverseTransformPoint(game.wall_bottom->Position()).y + 0.5f;
  // Six columns of ten; across a row the group steps by one, up a column by three, so that no two
  // neighbours, side by side, above or across, are of one group.
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 6; ++col)
      Put(*world, game, (col + 3 * row) % 6 + 1, {-0.56f + 0.225f * col, floor + 0.08f + 0.165f * row, 0});
  world->Run(3.0f, 1.0f / 60);
  int resting = 0;
  for (auto* item : game.itemContainer->GetComponentsInChildren<MergeGameItem3D>(true)) resting += !!item;
  std::vector<engine::Ref<engine::Node>> falling;
  // Two rows of five, spaced so they do not meet; no two in one or neighbouring columns share a group.
  auto top = [](int i) { return engine::Vector3{-0.56f + 0.28f * (i % 5), 1.4f + 0.6f * (i / 5), 0}; };
  auto groupOf = [](int i) { return i < 5 ? i % 5 + 1 : (i % 5 + 3) % 6 + 1; };
  auto lift = [&](engine::Node* n, int i) {
    n->SetLocalPosition(top(i));
    if (auto* body = n->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
  };
  for (int i = 0; i < 10; ++i) {
    falling.push_back(Put(*world, game, groupOf(i), top(i)));
  }
  world->Run(0.1f, 1.0f / 60);
  for (auto _ : state) {
    world->engine.Step(1.0f / 60);
    state.PauseTiming();
    for (int i = 0; i < 10; ++i)
      if (engine::Node* n = falling[i].Get(); n && n->LocalPosition().y < 1.1f) lift(n, i);
    state.ResumeTiming();
  }
  int pieces = 0;
  for (auto* item : game.itemContainer->GetComponentsInChildren<MergeGameItem3D>(true)) pieces += !!item;
  state.counters["resting"] = resting;
  state.counters["boxes"] = pieces;
  world.reset();
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_MergeTrayFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000)->UseRealTime();
