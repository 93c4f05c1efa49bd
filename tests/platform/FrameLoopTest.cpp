/*
 * Pins down the order of work inside one Step, how the clocks advance, and that exceptions do not
 * stop the loop. Component hooks, coroutines, a task, a posted callback and stage subscribers all
 * append to the list g_order points at, so a single list shows how they interleave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// The writers use this without a null check, so it must be set before the engine exists and reset
// only after the engine is gone.
std::vector<std::string>* g_order = nullptr;

class Staged : public Component {
 protected:
  void Start() override { g_order->push_back("start"); }
  void Update() override { g_order->push_back("update"); }
  void LateUpdate() override { g_order->push_back("late"); }
  void OnDestroy() override { g_order->push_back("destroy"); }
};

Routine Frames() {
  for (;;) {
    g_order->push_back("routine");
    co_yield nullptr;
  }
}
Routine Ends() {
  for (;;) {
    co_yield WaitForEndOfFrame{};
    g_order->push_back("end of frame");
  }
}

// Writes only after it has been resumed, so starting it adds nothing and each frame adds one
// entry.
Task Continuation() {
  for (;;) {
    co_await NextFrame{};
    g_order->push_back("continuation");
  }
}

TEST(FrameLoop, StagesRunInOrder) {
  std::vector<std::string> order;
  g_order = &order;
  {
    Engine engine;
    Staged* s = Node::Create("s")->AddComponent<Staged>();
    s->StartCoroutine(Frames());
    s->StartCoroutine(Ends());
    engine.StartTask(Continuation(), s);
    auto d = engine.Dispatcher();
    for (auto [stage, name] : {std::pair{Stage::Input, "input"},
                               {Stage::Physics, "physics"},
                               {Stage::Tweens, "tweens"},
                               {Stage::Draw, "draw"},
                               {Stage::SceneLoad, "scene load"}}) {
      const char* n = name;
      // The name is captured by value and points at a literal, so it stays valid after the loop.
      engine.Hook(stage).Subscribe([&order, n](float) { order.push_back(n); });
    }
    d->Post([&] { order.push_back("post"); });
    // Clears what setting up wrote, so the list holds exactly one frame.
    order.clear();
    engine.Step(0.02f);
    EXPECT_EQ(order,
              (std::vector<std::string>{"post", "continuation", "input", "start", "physics", "update",
                                        "routine", "late", "tweens", "draw", "end of frame", "scene load"}));
    order.clear();
    // The node still goes through the whole frame: it updates, its coroutines resume, and
    // OnDestroy comes only after the end-of-frame waiters.
    Destroy(s->GetNode());
    engine.Step(0.05f);  // two fixed steps, the destroy before scene loads advance
    EXPECT_EQ(order,
              (std::vector<std::string>{"continuation", "input", "physics", "physics", "update", "routine",
                                        "late", "tweens", "draw", "end of frame", "destroy", "scene load"}));
    order.clear();
    // Fixed steps are 0.02 long: 0.05 gave two and left 0.01 over, which this step completes.
    engine.Step(0.01f);  // 0.01 carried + 0.01: one step
    EXPECT_EQ(std::count(order.begin(), order.end(), "physics"), 1);
  }
  g_order = nullptr;
}

TEST(FrameLoop, ClocksAdvanceWithStep) {
  Engine engine;
  engine.Step(0.5f);
  engine.SetTimeScale(0.5f);
  engine.Step(1.0f);
  EXPECT_EQ(Time::FrameCount(), 2);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
  // Scaled time is 0.5 + 1.0 * 0.5 = 1.0, while unscaled time is 0.5 + 1.0 = 1.5.
  EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 1.5f);
  EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.5f);
  Time::SetTimeScale(0);
  engine.Step(1.0f);
  EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
}

TEST(FrameLoop, ThrowingHookDoesNotWedgeTheLoop) {
  LogCapture capture;
  Engine engine;
  int ticks = 0;
  engine.Hook(Stage::Input).Subscribe([](float) { throw std::runtime_error("input broke"); });
  engine.Dispatcher()->Post([] { throw std::runtime_error("post broke"); });
  engine.Hook(Stage::SceneLoad).Subscribe([&](float) { ++ticks; });
  engine.Step(0.1f);
  engine.Step(0.1f);
  // Scene loading is the last stage, so two ticks mean both frames ran to their end past the
  // exceptions thrown earlier in them.
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(engine.InFrame());
  EXPECT_TRUE(capture.Contains("input broke"));
  EXPECT_TRUE(capture.Contains("post broke"));
}

}  // namespace
