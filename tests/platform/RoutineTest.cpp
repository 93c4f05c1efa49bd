/*
 * Runs coroutines on an engine stepped by hand and checks in which frame, and in what order, they
 * resume. StartCoroutine runs a routine up to its first wait; after that it moves on only inside
 * Step. Most routines get a pointer to the fixture and append "text@frame" to its trace, which the
 * test compares with a full expected list, so a line that is missing, extra or out of order fails
 * too. The last test has its own engine and measures real time instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Adds no behaviour; it is there to own routines, so that they end with its node.
class Host : public Component {};

// GoogleTest builds a new fixture for each test, so frames count from 0 and the trace starts
// empty. Within one test that loops over cases, both carry over from case to case.
class Routines : public ::testing::Test {
 public:
  Host* MakeHost(const char* name = "host") { return Node::Create(name)->AddComponent<Host>(); }
  Engine engine;
  std::vector<std::string> trace;
  void Note(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

// Never ends by itself, so the number of ticks tells how long it was kept running. The coroutine
// keeps only a reference to the vector, which must outlive the steps that resume it.
Routine Ticker(std::vector<int>& ticks) {
  for (;;) {
    ticks.push_back(static_cast<int>(Time::FrameCount()));
    co_yield nullptr;
  }
}

TEST_F(Routines, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  std::vector<int> ticks;
  MakeHost()->StartCoroutine(Ticker(ticks));
  EXPECT_EQ(ticks, std::vector<int>{0});
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(engine.RoutineCount(), 1u);
}

TEST_F(Routines, StopWithTheirObjectNotWithTheComponent) {
  struct Case {
    const char* name;
    std::function<void(Host*)> act;
    // One tick comes from the start and one from the step before act. A routine that goes on
    // therefore ends at 4, one stopped at once stays at 2, and one whose object lives through one
    // more frame reaches 3.
    std::size_t ticks;  // after two more frames
  };
  std::vector<Case> cases = {
      {"component disabled", [](Host* h) { h->SetEnabled(false); }, 4},
      {"object deactivated", [](Host* h) { h->GetNode()->SetActive(false); }, 2},
      {"parent deactivated", [](Host* h) { h->GetNode()->Parent()->SetActive(false); }, 2},
      {"object destroyed (at the end of the next frame)", [](Host* h) { Destroy(h->GetNode()); }, 3},
      {"component destroyed at once", [](Host* h) { DestroyImmediate(h); }, 2},
      {"stop all", [](Host* h) { h->StopAllCoroutines(); }, 2},
  };
  for (auto& c : cases) {
    Node* parent = Node::Create("parent");
    Host* h = MakeHost();
    // Some cases destroy the host, which leaves h dangling; rh tests false then and guards the
    // later access.
    Ref<Host> rh = h;
    h->GetNode()->SetParent(parent);
    std::vector<int> ticks;
    h->StartCoroutine(Ticker(ticks));
    engine.Step(0.1f);
    c.act(h);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(ticks.size(), c.ticks) << c.name;
    // Reactivating does not revive a stopped routine.
    parent->SetActive(true);
    if (rh) rh->GetNode()->SetActive(true);
    engine.Step(0.1f);
    // The routine that survives its case has ticked again by now, so only stopped ones are
    // compared.
    if (c.ticks < 4) {
      EXPECT_EQ(ticks.size(), c.ticks) << c.name;
    }
    // Ends the routine that is still running, so that the count below is zero and the next case
    // starts with none.
    DestroyImmediate(parent);
    engine.Step(0.1f);
    EXPECT_EQ(engine.RoutineCount(), 0u) << c.name;
  }
}

TEST_F(Routines, StartOnInactiveObjectFailsWithError) {
  LogCapture capture;
  Host* h = MakeHost("sleeper");
  h->GetNode()->SetActive(false);
  std::vector<int> ticks;
  // The start is refused before the body runs: the handle is false and even the immediate first
  // tick is missing.
  Coroutine co = h->StartCoroutine(Ticker(ticks));
  EXPECT_FALSE(co);
  EXPECT_TRUE(ticks.empty());
  EXPECT_TRUE(capture.Contains("'sleeper' is inactive"));
}

TEST_F(Routines, StopCoroutineStopsOnlyThatOne) {
  Host* h = MakeHost();
  std::vector<int> a, b;
  Coroutine ca = h->StartCoroutine(Ticker(a));
  h->StartCoroutine(Ticker(b));
  engine.Step(0.1f);
  h->StopCoroutine(ca);
  // The handle reports done as soon as the routine is stopped, without another step.
  EXPECT_TRUE(ca.IsDone());
  engine.Step(0.1f);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 3u);
}

// With frames at 0 the loop is skipped, and the child begins and ends without waiting at all.
Routine Child(Routines* t, int frames) {
  t->trace.push_back("child begin@" + std::to_string(Time::FrameCount()));
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  t->trace.push_back("child end@" + std::to_string(Time::FrameCount()));
}

Routine Parent(Routines* t) {
  t->trace.push_back("parent begin@" + std::to_string(Time::FrameCount()));
  // Yielding a routine runs it as a child and holds the parent until it ends.
  co_yield Child(t, 2);
  t->trace.push_back("parent resumed@" + std::to_string(Time::FrameCount()));
  co_yield Child(t, 0);
  t->trace.push_back("parent done@" + std::to_string(Time::FrameCount()));
}

TEST_F(Routines, NestedRoutineResumesTheParentWhenItEnds) {
  // The first child waits at frames 0 and 1 and ends in frame 2. The parent goes on in that same
  // frame, and since the second child has no wait, it finishes there too. The remaining steps show
  // that nothing runs twice.
  MakeHost()->StartCoroutine(Parent(this));
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"parent begin@0", "child begin@0", "child end@2", "parent resumed@2",
                                      "child begin@2", "child end@2", "parent done@2"}));
}

Routine WaitOther(Routines* t, Coroutine other) {
  // Waits for a routine that was started on its own, through its handle, instead of running a
  // child.
  co_yield other;
  t->Note("other finished");
}

TEST_F(Routines, WaitingOnAStartedRoutine) {
  Host* h = MakeHost();
  Coroutine child = h->StartCoroutine(Child(this, 1));
  h->StartCoroutine(WaitOther(this, child));
  // The child ends in frame 1, and the waiter, started after it, resumes in that frame and not one
  // later.
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"child begin@0", "child end@1", "other finished@1"}));
}

class Stager : public Component {
 public:
  // Must be set before the first step, because both hooks use it unchecked.
  Routines* t = nullptr;

 protected:
  void Update() override { t->Note("update"); }
  void LateUpdate() override { t->Note("late"); }
};

Routine EndOfFrameThenNext(Routines* t) {
  co_yield WaitForEndOfFrame{};
  t->Note("end of frame");
  co_yield nullptr;
  t->Note("next frame");
}

TEST_F(Routines, EndOfFrameAndNextFrameDiffer) {
  Stager* s = Node::Create("s")->AddComponent<Stager>();
  s->t = this;
  engine.Step(0.1f);  // frame 1: update, late
  // Started between frames 1 and 2, so its first wait ends after LateUpdate of frame 2. The plain
  // next-frame wait then ends in frame 3 between Update and LateUpdate.
  s->StartCoroutine(EndOfFrameThenNext(this));
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"update@1", "late@1", "update@2", "late@2", "end of frame@2",
                                             "update@3", "next frame@3", "late@3"}));
}

Routine PhysicsSteps(std::vector<double>& at, int count) {
  for (int i = 0; i < count; ++i) {
    co_yield WaitForFixedUpdate{};
    at.push_back(Engine::Current()->FixedTime());
  }
}

TEST_F(Routines, FixedUpdateWaitsResumeOncePerPhysicsStep) {
  std::vector<double> at;
  std::vector<double> inHook;
  // Counts each physics step, including those after the routine has ended.
  engine.Hook(Stage::Physics).Subscribe([&](float) { inHook.push_back(engine.FixedTime()); });
  MakeHost()->StartCoroutine(PhysicsSteps(at, 5));
  engine.Step(0.01f);  // no physics step yet: still waiting
  EXPECT_TRUE(at.empty());
  engine.Step(0.035f);  // steps at 0.02 and 0.04: one resume after each, not two after the first
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 0.02, 1e-6);
  EXPECT_NEAR(at[1], 0.04, 1e-6);
  Time::SetTimeScale(0);
  engine.Step(0.1f);  // a paused game takes no step
  EXPECT_EQ(at.size(), 2u);
  Time::SetTimeScale(1);
  // The clock goes from 0.045 to 0.145, which gives five steps, at 0.06 to 0.14. The routine needs
  // only three of them for its five waits, while the hook sees all seven.
  engine.Step(0.1f);
  EXPECT_EQ(at.size(), 5u);
  EXPECT_EQ(engine.RoutineCount(), 0u);
  EXPECT_EQ(inHook.size(), 7u);
}

Routine Timed(Routines* t, bool realtime, float seconds) {
  if (realtime)
    co_yield WaitForSecondsRealtime{seconds};
  else
    co_yield WaitForSeconds{seconds};
  t->Note(realtime ? "real" : "game");
}

TEST_F(Routines, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeDoesNot) {
  Host* h = MakeHost();
  h->StartCoroutine(Timed(this, false, 1.0f));
  h->StartCoroutine(Timed(this, true, 1.0f));
  // At scale 0 only real time passes: two steps of 0.5 s end the real-time wait in frame 2. At
  // scale 2 each 0.25 s step adds 0.5 s of game time, so the other wait of 1 s ends in frame 6.
  engine.SetTimeScale(0);
  for (int i = 0; i < 4; ++i) engine.Step(0.5f);
  EXPECT_EQ(trace, (std::vector<std::string>{"real@2"}));
  engine.SetTimeScale(2);
  engine.Step(0.25f);
  EXPECT_EQ(trace, (std::vector<std::string>{"real@2"}));
  engine.Step(0.25f);
  EXPECT_EQ(trace, (std::vector<std::string>{"real@2", "game@6"}));
}

// The conditions read the flag through a pointer at each check, so it must outlive the waits.
Routine Conditions(Routines* t, bool* flag) {
  co_yield WaitUntil([flag] { return *flag; });
  t->Note("until");
  co_yield WaitWhile([flag] { return *flag; });
  t->Note("while");
}

TEST_F(Routines, UntilAndWhileCheckedEachFrame) {
  bool flag = false;
  MakeHost()->StartCoroutine(Conditions(this, &flag));
  engine.Step(0.1f);
  EXPECT_TRUE(trace.empty());
  // The flag is true in frames 2 and 3, so the first wait ends in frame 2 and the second holds
  // until the flag is false in frame 4.
  flag = true;
  engine.Step(0.1f);
  engine.Step(0.1f);
  flag = false;
  engine.Step(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"until@2", "while@4"}));
}

Routine WaitOp(Routines* t, AsyncOperationPtr op) {
  co_yield op;
  t->Note("op done");
}

TEST_F(Routines, AsyncOperationResumesWhenDone) {
  auto op = std::make_shared<AsyncOperation>();
  MakeHost()->StartCoroutine(WaitOp(this, op));
  engine.Step(0.1f);
  // Progress alone must not end the wait.
  op->SetProgress(0.5f);
  engine.Step(0.1f);
  EXPECT_TRUE(trace.empty());
  // Completed while the frame count is still 2; the expected "op done@3" shows that the routine
  // resumes within the next step and not inside this call.
  op->Complete();
  engine.Step(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"op done@3"}));
}

Routine Thrower(Routines* t) {
  t->Note("before");
  // The wait puts the throw inside a later Step instead of inside StartCoroutine.
  co_yield nullptr;
  throw std::runtime_error("routine failed");
}

TEST_F(Routines, ExceptionEndsTheRoutineAndIsLogged) {
  LogCapture capture;
  MakeHost()->StartCoroutine(Thrower(this));
  engine.Step(0.1f);
  // A further step must run normally: the exception ends its routine, not the engine's frame.
  engine.Step(0.1f);
  EXPECT_TRUE(capture.Contains("routine failed"));
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

Routine SelfDestroyer(Host* h, Routines* t) {
  co_yield nullptr;
  // From here h dangles, so the rest of the routine uses only t. The coroutine's own state must
  // also stay alive until it reaches the next wait.
  DestroyImmediate(h->GetNode());
  t->Note("after destroy");  // the routine runs on until its next wait
  co_yield nullptr;
  t->Note("never");
}

TEST_F(Routines, RoutineDestroyingItsOwnObjectEndsSafely) {
  Host* h = MakeHost();
  h->StartCoroutine(SelfDestroyer(h, this));
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"after destroy@1"}));
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

// A hand-written enumerator runs like a routine.
class CountDown : public IEnumerator {
 public:
  explicit CountDown(int n) : n_(n) {}
  YieldValue Current() override { return WaitForEndOfFrame{}; }
  // Counts down on every call, also on the one that returns false, which leaves n_ at -1.
  bool MoveNext() override { return n_-- > 0; }
  void Reset() override {}
  int Left() const { return n_; }

 private:
  int n_;
};

TEST_F(Routines, AnyEnumeratorCanBeStartedAndStopped) {
  Host* h = MakeHost();
  auto cd = std::make_shared<CountDown>(5);
  h->StartCoroutine(cd);
  engine.Step(0.1f);
  // One call comes from the start and one from the end of frame 1, so 5 goes down to 3.
  EXPECT_EQ(cd->Left(), 3);
  // Stops it by the enumerator itself instead of a Coroutine handle. The test's own pointer keeps
  // the counter readable afterwards.
  h->StopCoroutine(std::shared_ptr<IEnumerator>(cd));
  engine.Step(0.1f);
  EXPECT_EQ(cd->Left(), 3);
}

TEST_F(Routines, RoutineCannotBeReset) {
  std::vector<int> ticks;
  Routine r = Ticker(ticks);
  // Driven by hand without being started on the engine; true means that it stopped at a wait and
  // has not ended.
  EXPECT_TRUE(r.MoveNext());
  EXPECT_THROW(r.Reset(), std::logic_error);
}

}  // namespace

namespace {

TEST_F(Routines, RoutineOfASharedOwnerStopsWhenItExpires) {
  auto view = std::make_shared<int>(0);
  std::vector<int> ticks;
  // The owner here is a weak pointer, not a component. Once the last shared pointer is gone, the
  // next step drops the routine without resuming it.
  engine.StartCoroutine(std::weak_ptr<const void>(view), std::make_shared<Routine>(Ticker(ticks)));
  engine.Step(0.1f);
  view.reset();
  engine.Step(0.1f);
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

// Calls its function from each Update.
class Caller : public Component {
 public:
  std::function<void()> each;

 protected:
  void Update() override {
    // Cases that set no function leave this empty, and calling an empty std::function throws.
    if (each) each();
  }
};

// Started ahead of other routines, it ends in the first frame and leaves a gap before them in the
// list.
Routine EndsAfterAFrame() { co_yield nullptr; }

Routine EndTwiceThenNext(Routines* t) {
  co_yield WaitForEndOfFrame{};
  t->Note("end");
  // Yielded during the end of a frame, so it must last until the end of the following one.
  co_yield WaitForEndOfFrame{};
  t->Note("end");
  co_yield nullptr;
  t->Note("next");
}

// The text is taken by value: the coroutine outlives the call that started it, so a reference to a
// temporary would dangle.
Routine AtEndOfFrame(Routines* t, std::string what) {
  co_yield WaitForEndOfFrame{};
  t->Note(what);
}

Routine StartsAnotherAtEndOfFrame(Routines* t, Host* h) {
  co_yield WaitForEndOfFrame{};
  t->Note("outer");
  h->StartCoroutine(AtEndOfFrame(t, "inner"));
}

// Far longer than the 0.4 s of game time a case runs, so it can end only by being stopped.
Routine WaitsLong() { co_yield WaitForSeconds{10}; }

Routine Awaits(Routines* t, Coroutine other) {
  co_yield other;
  t->Note("resumed");
}

// The frame's walks pass waiting routines by without looking at them where they can: each wait still
// ends in the frame it did before, however the routine list changed meanwhile.
TEST_F(Routines, WaitsEndInTheirFrameWhateverElseRuns) {
  struct Case {
    std::string name;
    std::function<void(Routines&, Host*, Caller*)> start;
    std::vector<std::string> trace;  // after four frames
  };
  const Case cases[] = {
      {"end of frame twice, then the next frame, after an earlier routine ended",
       [](Routines& t, Host* h, Caller*) {
         h->StartCoroutine(EndsAfterAFrame());
         h->StartCoroutine(EndTwiceThenNext(&t));
       },
       {"end@1", "end@2", "next@3"}},
      {"end of frame armed from an Update after frames without any",
       [](Routines& t, Host* h, Caller* c) {
         // The frame count runs on through all cases, so the target frame is worked out from the
         // current one.
         c->each = [&t, h, at = Time::FrameCount() + 3] {
           if (Time::FrameCount() == at) h->StartCoroutine(AtEndOfFrame(&t, "end"));
         };
       },
       {"end@3"}},
      {"end of frame armed at the end of the frame waits for the next one",
       [](Routines& t, Host* h, Caller*) { h->StartCoroutine(StartsAnotherAtEndOfFrame(&t, h)); },
       {"outer@1", "inner@2"}},
      {"a shared owner gone during a game-time wait stops its routine at once",
       [](Routines& t, Host* h, Caller* c) {
         auto owner = std::make_shared<int>(0);
         Coroutine waiting =
             t.engine.StartCoroutine(std::weak_ptr<const void>(owner), std::make_shared<Routine>(WaitsLong()));
         h->StartCoroutine(Awaits(&t, waiting));
         // When start returns, this closure holds the only shared pointer to the owner. Its reset
         // in the Update of the second frame must free the waiting routine in that same frame.
         c->each = [owner, at = Time::FrameCount() + 2]() mutable {
           if (Time::FrameCount() == at) owner.reset();
         };
       },
       {"resumed@2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    trace.clear();
    Node* n = Node::Create("n");
    Host* h = n->AddComponent<Host>();
    Caller* c = n->AddComponent<Caller>();
    const std::int64_t first = Time::FrameCount();
    k.start(*this, h, c);
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    // The second case starts at frame 4, for example, so its "end@7" becomes "end@3".
    for (std::string& line : trace) {  // frames counted from this case's start
      auto at = line.find('@');
      line = line.substr(0, at + 1) + std::to_string(std::stoll(line.substr(at + 1)) - first);
    }
    EXPECT_EQ(trace, k.trace);
    // Also removes the Caller, whose function would otherwise run on into the next case.
    DestroyImmediate(n);
  }
}

Routine NextFramesThen(Routines* t, int frames, YieldValue wait, std::string what) {
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  // The wait is used once and can be moved; StageWaits yields its own again and again and must
  // keep it.
  co_yield std::move(wait);
  t->Note(what);
}

Routine StageWaits(Routines* t, int times, YieldValue wait, std::string what) {
  for (int i = 0; i < times; ++i) co_yield wait;
  t->Note(what);
}

// Routines waiting for the same stage resume in the order they were started, not the order they began
// waiting, also after the routine list closed up around one that ended.
TEST_F(Routines, StageWaitsResumeInStartOrder) {
  struct Case {
    std::string name;
    std::function<void(Routines&, Host*)> start;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {"end of frame: the later routine began waiting a frame earlier",
       [](Routines& t, Host* h) {
         h->StartCoroutine(EndsAfterAFrame());
         // This one begins its stage wait in frame 2, while the next has been waiting since the
         // end of frame 1. Both waits end together, and the start order decides.
         h->StartCoroutine(NextFramesThen(&t, 2, WaitForEndOfFrame{}, "first"));
         h->StartCoroutine(StageWaits(&t, 2, WaitForEndOfFrame{}, "second"));
       },
       {"first@2", "second@2"}},
      {"physics step: the later routine began waiting steps earlier",
       [](Routines& t, Host* h) {
         h->StartCoroutine(EndsAfterAFrame());
         h->StartCoroutine(NextFramesThen(&t, 1, WaitForFixedUpdate{}, "first"));  // the frame's sixth step
         h->StartCoroutine(StageWaits(&t, 6, WaitForFixedUpdate{}, "second"));     // five steps a frame
       },
       {"first@2", "second@2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    trace.clear();
    Node* n = Node::Create("n");
    Host* h = n->AddComponent<Host>();
    const std::int64_t first = Time::FrameCount();
    k.start(*this, h);
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    for (std::string& line : trace) {
      auto at = line.find('@');
      line = line.substr(0, at + 1) + std::to_string(std::stoll(line.substr(at + 1)) - first);
    }
    EXPECT_EQ(trace, k.trace);
    // One step more than the waits need, after which no routine may be left.
    EXPECT_EQ(engine.RoutineCount(), 0u);
    DestroyImmediate(n);
  }
}

TEST(RealClock, ClocksFollowTheSteadyClock) {
  EngineOptions o;
  // Step then takes no length of time from the caller. Two steps may fall on the same clock
  // reading, so the checks allow equal times and only the frame count is exact.
  o.virtualClock = false;
  Engine engine(o);
  float before = engine.RealtimeSinceStartup();
  engine.Step();
  engine.Step();
  EXPECT_GE(engine.RealtimeSinceStartup(), before);
  EXPECT_GE(engine.UnscaledTime(), 0.0f);
  EXPECT_EQ(engine.FrameCount(), 2);
}

}  // namespace
