/*
 * Exercises coroutine tasks, repeating timers and the queue through which other threads hand work
 * to the main thread. Nothing waits on a real clock: tests call Step with chosen durations, and
 * due work runs inside those calls. The task tests record text together with the frame number, so
 * they can compare both the order and the exact frame of each resume. Owners, cancellation,
 * exceptions and engine shutdown are checked for whether waiting work still runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct Trace {
  std::vector<std::string> lines;
  // Adds the frame number, so "after delay@2" means the line was noted during the second Step.
  void Note(const std::string& s) { lines.push_back(s + "@" + std::to_string(Time::FrameCount())); }
};

// The suspended coroutine holds a reference to the trace, which must therefore outlive its last
// resume.
Task DelayThenNote(Trace& t, float seconds) {
  t.Note("begin");
  co_await Delay{seconds};
  t.Note("after delay");
}

TEST(Tasks, RealTimeDelayResumesInTheContinuationStageEvenAtTimeScaleZero) {
  Engine engine;
  Trace t;
  engine.SetTimeScale(0);
  engine.StartTask(DelayThenNote(t, 1.0f));
  // Starting a task runs it at once up to its first wait, before any Step.
  EXPECT_EQ(t.lines, std::vector<std::string>{"begin@0"});
  engine.Step(0.5f);
  EXPECT_EQ(t.lines.size(), 1u);
  // The two half seconds add up to the delay of 1 second. The time scale of 0 does not hold it
  // back.
  engine.Step(0.5f);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"begin@0", "after delay@2"}));
  EXPECT_EQ(engine.TaskCount(), 0u);
}

TEST(Tasks, CancelledNotResumedWhenTheOwnerIsGone) {
  Engine engine;
  Trace t;
  Node* owner = Node::Create("owner");
  engine.StartTask(DelayThenNote(t, 1.0f), owner);
  Node* survivor = Node::Create("survivor");
  engine.StartTask(DelayThenNote(t, 1.0f), survivor);
  engine.Step(0.5f);
  Destroy(owner);
  engine.Step(0.5f);  // both due in this frame's continuation stage; owner still exists then
  engine.StartTask(DelayThenNote(t, 0.5f), survivor);
  Node* owner2 = Node::Create("owner2");
  engine.StartTask(DelayThenNote(t, 0.5f), owner2);
  // The owner is gone at once, so although both new tasks fall due in the next Step, only the
  // survivor's one resumes: a single "after delay@3".
  DestroyImmediate(owner2);
  engine.Step(0.5f);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"begin@0", "begin@0", "after delay@2", "after delay@2",
                                               "begin@2", "begin@2", "after delay@3"}));
  EXPECT_EQ(engine.TaskCount(), 0u);
}

TEST(Tasks, SharedOwnerExpiryCancels) {
  Engine engine;
  Trace t;
  auto view = std::make_shared<int>(1);
  engine.StartTask(DelayThenNote(t, 0.25f), std::weak_ptr<const void>(view));
  // The temporary owner lives until the end of this statement, long enough for the task to begin,
  // and has expired by the time the delay is over.
  engine.StartTask(DelayThenNote(t, 0.25f), std::weak_ptr<const void>(std::make_shared<int>(2)));
  view.reset();
  engine.Step(0.5f);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"begin@0", "begin@0"}));
  EXPECT_EQ(engine.TaskCount(), 0u);
}

Task Inner(Trace& t) {
  // Waiting a frame first makes the throw happen inside Step rather than inside StartTask.
  co_await NextFrame{};
  t.Note("inner");
  throw std::runtime_error("inner broke");
}

Task Outer(Trace& t) {
  // The exception comes out of this wait, so the next line is skipped and the outer task ends too.
  co_await Inner(t);
  t.Note("unreachable");
}

TEST(Tasks, ExceptionEndsTheTaskAndIsLogged) {
  LogCapture capture;
  Engine engine;
  Trace t;
  engine.StartTask(Outer(t));
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(t.lines, std::vector<std::string>{"inner@1"});
  EXPECT_TRUE(capture.Contains("inner broke"));
  EXPECT_EQ(engine.TaskCount(), 0u);
}

// op is taken by value, so the coroutine's frame shares ownership of it while it waits.
Task AwaitOp(Trace& t, AsyncOperationPtr op) {
  co_await op;
  t.Note("op");
}

TEST(Tasks, AwaitOperation) {
  Engine engine;
  Trace t;
  auto op = std::make_shared<AsyncOperation>();
  engine.StartTask(AwaitOp(t, op));
  engine.Step(0.1f);
  // Completing only marks the operation as done; the waiting task resumes in the following Step,
  // hence frame 2.
  op->Complete();
  EXPECT_TRUE(t.lines.empty());
  engine.Step(0.1f);
  EXPECT_EQ(t.lines, std::vector<std::string>{"op@2"});
}

TEST(Tasks, OwnedTaskFramesAreFreedWithTheEngine) {
  Trace t;
  {
    Engine engine;
    auto op = std::make_shared<AsyncOperation>();  // never completes
    // The task is still waiting when the engine goes out of scope, and shutdown must not resume
    // it. The trace lives outside the scope so it can be checked afterwards.
    engine.StartTask(AwaitOp(t, op), Node::Create("x"));
    engine.Step(0.1f);
  }
  EXPECT_TRUE(t.lines.empty());
}

TEST(Timers, FireEveryIntervalOfRealTimeUntilRemovedOrOwnerGone) {
  Engine engine;
  int a = 0, b = 0;
  Node* owner = Node::Create("o");
  TimerId ia = engine.AddTimer(1.0f, [&] { ++a; });
  engine.AddTimer(
      0.5f, [&] { ++b; }, owner);
  engine.SetTimeScale(0);
  // Four half seconds let the 1 second timer fire twice and the 0.5 second timer four times,
  // despite the time scale of 0.
  for (int i = 0; i < 4; ++i) engine.Step(0.5f);  // 2 s
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  engine.RemoveTimer(ia);
  DestroyImmediate(owner);
  // Long enough for both timers to fire again, so the unchanged counts show that removal by id and
  // loss of the owner each stop one.
  engine.Step(1.0f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
}

TEST(Dispatcher, WorkerPostsRunOnTheMainThreadInTheNextStep) {
  Engine engine;
  std::vector<int> got;
  std::thread::id mainId = std::this_thread::get_id(), ranOn;
  auto d = engine.Dispatcher();
  std::thread worker([d, &got, &ranOn] {
    for (int i = 0; i < 3; ++i)
      d->Post([&got, &ranOn, i] {
        got.push_back(i);
        ranOn = std::this_thread::get_id();
      });
  });
  // Joining first makes it certain that all posts are queued and that reading got here does not
  // race with the worker.
  worker.join();
  EXPECT_TRUE(got.empty());
  engine.Step(0.1f);
  EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ranOn, mainId);
}

TEST(Dispatcher, PostsAfterTheEngineIsGoneAreDropped) {
  std::shared_ptr<MainThreadDispatcher> d;
  {
    Engine engine;
    d = engine.Dispatcher();
  }
  // The shared pointer keeps the dispatcher itself alive after the engine, and Post reports the
  // refusal by returning false.
  EXPECT_FALSE(d->Post([] {}));
}

}  // namespace
