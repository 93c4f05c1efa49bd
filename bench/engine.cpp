#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

int g_sink = 0;

class Mover : public Component {
 protected:
  void Update() override { GetNode()->SetLocalPosition(GetNode()->LocalPosition() + Vector3(0.01f, 0, 0)); }
};
class Counter : public Component {
 protected:
  void Update() override { ++g_sink; }
  void LateUpdate() override { ++g_sink; }
};
class Idle : public Component {};

Routine EveryFrame() {
  for (;;) co_yield nullptr;
}
Routine Sleeping() {
  for (;;) co_yield WaitForSeconds{1e6f};
}

void Populate(Engine& e, bool routinesResumeEachFrame) {
  for (int i = 0; i < 1000; ++i) {
    Node* n = e.CreateNode("n" + std::to_string(i));
    n->AddComponent<Mover>();
    n->AddComponent<Counter>();
    Idle* idle = n->AddComponent<Idle>();
    for (int r = 0; r < 3; ++r) idle->StartCoroutine(routinesResumeEachFrame ? EveryFrame() : Sleeping());
  }
  e.Step(0.02f);  // starts
}

// One frame with 1,000 objects x 3 components and 3,000 routines resumed every frame.
void BM_Frame_1000x3_3000RoutinesResuming(benchmark::State& state) {
  Engine e;
  Populate(e, true);
  for (auto _ : state) e.Step(0.02f);
  state.counters["routines"] = static_cast<double>(e.RoutineCount());
}
BENCHMARK(BM_Frame_1000x3_3000RoutinesResuming)->Unit(benchmark::kMicrosecond);

// Same objects, the 3,000 routines waiting on game time (checked, not resumed).
void BM_Frame_1000x3_3000RoutinesWaiting(benchmark::State& state) {
  Engine e;
  Populate(e, false);
  for (auto _ : state) e.Step(0.02f);
}
BENCHMARK(BM_Frame_1000x3_3000RoutinesWaiting)->Unit(benchmark::kMicrosecond);

Routine EveryPhysicsStep() {
  for (;;) co_yield WaitForFixedUpdate{};
}
Routine EveryEndOfFrame() {
  for (;;) co_yield WaitForEndOfFrame{};
}

// The 3,000 waiting routines, and one more waiting for every physics step and one for every frame's
// end: those stages' walks meet only the routines waiting for them.
void BM_Frame_3000RoutinesWaiting_OneOnEachStage(benchmark::State& state) {
  Engine e;
  Populate(e, false);
  Idle* idle = e.CreateNode("stage waiter")->AddComponent<Idle>();
  idle->StartCoroutine(EveryPhysicsStep());
  idle->StartCoroutine(EveryEndOfFrame());
  for (auto _ : state) e.Step(0.02f);
}
BENCHMARK(BM_Frame_3000RoutinesWaiting_OneOnEachStage)->Unit(benchmark::kMicrosecond);

// An empty frame: the fixed cost of the loop.
void BM_Frame_Empty(benchmark::State& state) {
  Engine e;
  for (auto _ : state) e.Step(0.02f);
}
BENCHMARK(BM_Frame_Empty);

// Resuming one routine: the coroutine itself, without the scheduler.
void BM_RoutineMoveNext(benchmark::State& state) {
  Routine r = EveryFrame();
  for (auto _ : state) benchmark::DoNotOptimize(r.MoveNext());
}
BENCHMARK(BM_RoutineMoveNext);

// Starting a routine and stopping it (entry, status, first advance).
void BM_RoutineStartStop(benchmark::State& state) {
  Engine e;
  Idle* host = e.CreateNode("host")->AddComponent<Idle>();
  for (auto _ : state) {
    Coroutine c = host->StartCoroutine(EveryFrame());
    host->StopCoroutine(c);
  }
  e.Step(0.02f);
}
BENCHMARK(BM_RoutineStartStop);

void BM_RefGet(benchmark::State& state) {
  Engine e;
  Ref<Idle> r = e.CreateNode("x")->AddComponent<Idle>();
  for (auto _ : state) benchmark::DoNotOptimize(r.Get());
}
BENCHMARK(BM_RefGet);

void BM_RefCopy(benchmark::State& state) {
  Engine e;
  Ref<Node> r = e.CreateNode("x");
  for (auto _ : state) {
    Ref<Node> copy = r;
    benchmark::DoNotOptimize(copy.Get());
  }
}
BENCHMARK(BM_RefCopy);

void BM_GetComponent_ThirdOfThree(benchmark::State& state) {
  Engine e;
  Node* n = e.CreateNode("x");
  n->AddComponent<Mover>();
  n->AddComponent<Counter>();
  n->AddComponent<Idle>();
  for (auto _ : state) benchmark::DoNotOptimize(n->GetComponent<Idle>());
}
BENCHMARK(BM_GetComponent_ThirdOfThree);

void BM_FindByName_Among1000(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 1000; ++i) e.CreateNode("n" + std::to_string(i));
  for (auto _ : state) benchmark::DoNotOptimize(e.Find("n999"));
}
BENCHMARK(BM_FindByName_Among1000);

void BM_CreateDestroyObject(benchmark::State& state) {
  Engine e;
  for (auto _ : state) {
    Node* n = e.CreateNode("x");
    n->AddComponent<Counter>();
    e.DestroyImmediate(n);
    if (++g_sink % 1024 == 0) e.Step(0.02f);  // frees the destroyed memory
  }
}
BENCHMARK(BM_CreateDestroyObject);

}  // namespace
