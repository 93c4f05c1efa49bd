/*
 * Checks animations that change a node or a float over game time, from single moves to sequences,
 * shakes and loops. An engine and a tween runner are set up together, tweens are created through
 * static functions, and each Step then advances them. Tests compare values part of the way and
 * after the end, and count callbacks to see that completion is reported once or not at all. Later
 * ones cover what happens when targets are destroyed, tweens are killed or paused, and callbacks
 * change the set of running tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {

// The runner is built from the engine, so the engine is declared first: it is constructed before
// the runner and destroyed after it.
struct World {
  engine::Engine engine;
  engine::TweenRunner runner{engine};
  // Durations in the tests are chosen against the default step of 0.1 s, so three frames are 0.3
  // s.
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }
};

}  // namespace

TEST(Tween, MoveEndsExactlyAtItsTargetAndCallsBackOnce) {
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::OutExpo}) {
    World w;
    engine::Node* n = w.engine.CreateNode("n");
    n->SetPosition({0.3f, -1.7f, 2.1f});
    int calls = 0;
    // Values such as 1.1 and 2.7 have no exact binary form. Start plus difference could miss them
    // by a rounding error, so the end has to land on the target itself.
    const Vector3 target{1.1f, 2.7f, -3.3f};
    Tweens::Move(n, target, 0.7f)->SetEase(ease).OnComplete([&] { ++calls; });
    w.Run(3);
    EXPECT_EQ(calls, 0);
    // Runs far past the 0.7 s, so a callback that repeated after the end would show in the count.
    w.Run(20);
    EXPECT_EQ(n->Position(), target) << static_cast<int>(ease);
    EXPECT_EQ(calls, 1);
  }
}

// The wheel's ease: most of the turn early, then a long slow-down that still ends exactly at 1.
TEST(Tween, OutExpoRisesFastThenSettles) {
  EXPECT_EQ(engine::Evaluate(Ease::OutExpo, 0), 0);
  EXPECT_EQ(engine::Evaluate(Ease::OutExpo, 1), 1);
  // 1 - 1/32 is the curve 1 - 2^(-10t) at t = 0.5. At t = 1 that curve alone gives only about
  // 0.99902, so the exact 1 checked above needs its own treatment.
  EXPECT_NEAR(engine::Evaluate(Ease::OutExpo, 0.5f), 1 - 1.0f / 32, 1e-6f);
  float last = 0;
  for (float t = 0.05f; t < 1; t += 0.05f) {
    const float e = engine::Evaluate(Ease::OutExpo, t);
    EXPECT_GT(e, last);
    last = e;
  }
}

TEST(Tween, EndValuesOfEachKind) {
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  n->SetPosition({1, 1, 1});
  auto jump = Tweens::Jump(n, {5, 0, 0}, 2, 2, 0.5f);
  w.Run(2);
  EXPECT_GT(n->Position().y, 0.5f);  // in the air half-way through a hop
  // Seven frames in all, past the 0.5 s. The node lands at the target height of 0, not at its
  // starting height of 1.
  w.Run(5);
  EXPECT_EQ(n->Position(), (Vector3{5, 0, 0}));

  // Runs together with the scale below on the same node. Moving y alone must leave x at 5.
  Tweens::MoveY(n, 3, 0.3f)->SetRelative();
  Tweens::Scale(n, 2.0f, 0.3f);
  w.Run(5);
  EXPECT_EQ(n->Position(), (Vector3{5, 3, 0}));
  EXPECT_EQ(n->LocalScale(), (Vector3{2, 2, 2}));

  Tweens::Rotate(n, {0, 90, 0}, 0.3f);
  w.Run(5);
  EXPECT_NEAR(n->LocalEulerAngles().y, 90, 1e-3);
  // Start and end are the same rotation, so a blend along the shortest way would not move at all.
  // The check after two frames makes sure that the turn really happens.
  Tweens::Rotate(n, {0, 360, 0}, 0.3f)->SetRelative();  // turns once round, ends where it began
  w.Run(2);
  EXPECT_GT(std::abs(n->LocalEulerAngles().y - 90), 10);
  w.Run(3);
  // Compares the angle between rotations, since Euler angles can describe one rotation in several
  // ways.
  EXPECT_NEAR(engine::Quaternion::Angle(n->LocalRotation(), engine::Quaternion::Euler(0, 90, 0)), 0, 0.1f);

  Tweens::LookAt(n, n->Position() + Vector3{0, 0, -4}, 0.2f);
  w.Run(3);
  EXPECT_NEAR(Vector3::Distance(n->Forward(), Vector3{0, 0, -1}), 0, 1e-3);

  // A shake only borrows the position: it is off this spot during the 0.5 s and back on it after
  // six frames.
  const Vector3 rest = n->LocalPosition();
  Tweens::Shake(n, 0.5f, 1, 10);
  w.Run(2);
  EXPECT_NE(n->LocalPosition(), rest);
  w.Run(4);
  EXPECT_EQ(n->LocalPosition(), rest);
}

TEST(Tween, SequenceRunsCallbacksAndStepsAtTheirTimes) {
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  std::vector<std::pair<std::string, float>> log;
  // Makes a callback that records its label and the game time. The label is copied because the
  // callback runs long after this call has returned.
  auto at = [&](std::string what) { return [&log, &w, what] { log.emplace_back(what, w.engine.GameTime()); }; };
  auto seq = Tweens::NewSequence();
  // Appended parts follow one another: move from 0 to 1, "moved" at 1, a pause until 1.5, scale
  // until 2. Inserted callbacks sit at absolute times and add nothing to the length.
  seq->Append(Tweens::MoveX(n, 4, 1.0f))
      .AppendCallback(at("moved"))
      .AppendInterval(0.5f)
      .Append(Tweens::Scale(n, 3.0f, 0.5f))
      .InsertCallback(0.25f, at("early"))
      .InsertCallback(0, at("start"));
  seq->OnComplete(at("done"));
  EXPECT_FLOAT_EQ(seq->Duration(), 2.0f);
  for (int i = 0; i < 4; ++i) w.engine.Step(0.25f);  // t = 1.0
  EXPECT_EQ(n->Position().x, 4);
  EXPECT_EQ(n->LocalScale(), Vector3::One());  // scale waits for the interval
  for (int i = 0; i < 6; ++i) w.engine.Step(0.25f);
  EXPECT_EQ(n->LocalScale(), (Vector3{3, 3, 3}));
  // The first Step goes straight to 0.25, so "start" and "early" both fall due in it. They run in
  // order of their times although they were inserted the other way round.
  std::vector<std::pair<std::string, float>> want = {{"start", 0.25f}, {"early", 0.25f}, {"moved", 1.0f}, {"done", 2.0f}};
  EXPECT_EQ(log, want);
}

TEST(Tween, TimeScaleZeroFreezesAndPauseHolds) {
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  auto t = Tweens::Move(n, {10, 0, 0}, 1.0f);
  t->SetEase(Ease::Linear);
  w.Run(2);
  const Vector3 mid = n->Position();
  EXPECT_GT(mid.x, 0);
  // Tweens follow game time, so 30 frames at scale 0 move nothing. The pause below is then tested
  // with the scale back at 1, so that it alone holds the node.
  w.engine.SetTimeScale(0);
  w.Run(30);
  EXPECT_EQ(n->Position(), mid);
  w.engine.SetTimeScale(1);
  t->Pause();
  w.Run(30);
  EXPECT_EQ(n->Position(), mid);
  t->Play();
  // 0.2 s were played before the pause; ten more frames cover the remaining 0.8 s.
  w.Run(10);
  EXPECT_EQ(n->Position(), (Vector3{10, 0, 0}));
}

TEST(Tween, DestroyedTargetStopsWithoutCallback) {
  // Declared before the world, so the capture outlives it.
  engine::LogCapture log;
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  int calls = 0;
  auto t = Tweens::Move(n, {10, 0, 0}, 1.0f);
  t->OnComplete([&] { ++calls; });
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Scale(n, 2.0f, 1.0f));
  w.Run(2);
  engine::Destroy(n);
  w.Run(20);  // a sanitizer build reports any touch of the freed node
  // Losing the target ends the tween without completing it, so no callback runs. The runner lets
  // go of it even though the test still holds a pointer.
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(t->IsComplete());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(w.runner.Count(), 0u);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST(Tween, KillStopsOrCompletes) {
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  int calls = 0;
  auto a = Tweens::Move(n, {10, 0, 0}, 1.0f);
  a->OnComplete([&] { ++calls; });
  w.Run(1);
  // A plain kill leaves the node where it is and does not report completion.
  a->Kill();
  const Vector3 held = n->Position();
  w.Run(20);
  EXPECT_EQ(n->Position(), held);
  EXPECT_EQ(calls, 0);

  auto b = Tweens::Scale(n, 4.0f, 1.0f);
  b->OnComplete([&] { ++calls; });
  // With true, the tween jumps to its end value and calls back at once, without a frame in
  // between. The result is 1 because the move killed earlier no longer counts.
  EXPECT_EQ(Tweens::Kill(n, true), 1);
  EXPECT_EQ(n->LocalScale(), (Vector3{4, 4, 4}));
  EXPECT_EQ(calls, 1);
}

TEST(Tween, DelayAndFloatTweenOnOwner) {
  World w;
  engine::Node* owner = w.engine.CreateNode("owner");
  float value = 1;
  auto t = Tweens::To(owner, [&] { return value; }, [&](float v) { value = v; }, 5, 0.4f);
  t->SetDelay(0.5f);
  // 0.4 s is still inside the 0.5 s delay. The six frames after it bring the total to 1 s, past
  // the 0.9 s that delay and tween need together.
  w.Run(4);
  EXPECT_EQ(value, 1);
  w.Run(6);
  EXPECT_EQ(value, 5);

  auto u = Tweens::To(owner, [&] { return value; }, [&](float v) { value = v; }, 0, 1.0f);
  w.Run(1);
  // The owner controls the tween's life although the setter never touches the node. After this the
  // setter must not be called again.
  engine::DestroyImmediate(owner);
  const float held = value;
  w.Run(20);
  EXPECT_EQ(value, held);
  EXPECT_FALSE(u->IsComplete());
}

TEST(Tween, TweensAddedOrKilledByACallbackWaitOrStop) {
  World w;
  engine::Node* a = w.engine.CreateNode("a");
  engine::Node* b = w.engine.CreateNode("b");
  engine::TweenPtr added;
  // The callback runs while the runner is stepping its tweens, so this adds to the set in the
  // middle of an update.
  Tweens::MoveX(a, 1, 0.1f)->OnComplete([&] { added = Tweens::MoveX(b, 5, 1.0f); });
  w.Run(1);
  ASSERT_NE(added, nullptr);
  added->SetEase(Ease::Linear);
  EXPECT_EQ(b->Position().x, 0);  // added during the frame: starts in the next
  w.Run(1);
  // One frame is a tenth of the way from 0 to 5.
  EXPECT_FLOAT_EQ(b->Position().x, 0.5f);

  // A callback that kills every tween: those after it stop at once, those it adds then run from the
  // next frame, and the tween whose callback it is (held by nobody else) is not touched once freed.
  std::vector<engine::Node*> fresh;
  for (const char* name : {"c", "d", "e"}) fresh.push_back(w.engine.CreateNode(name));
  Tweens::MoveX(a, 2, 0.1f)->OnComplete([&] {
    w.runner.KillAll();
    for (engine::Node* n : fresh) Tweens::MoveX(n, 1, 0.2f)->SetEase(Ease::Linear);
  });
  // Created after the killer and so stepped after it, which is why it must not move b even once.
  // The older tween on b has already had its step by then.
  engine::TweenPtr after = Tweens::MoveX(b, 10, 1.0f);
  w.Run(1);
  EXPECT_FALSE(added->IsActive());
  EXPECT_FALSE(after->IsActive());
  EXPECT_FLOAT_EQ(b->Position().x, 1.0f);  // 0.2 s into the first one; the one after the killer never moved it
  for (engine::Node* n : fresh) EXPECT_EQ(n->Position().x, 0) << n->Name();
  w.Run(1);
  // 0.1 s of 0.2 s along a linear move to 1.
  for (engine::Node* n : fresh) EXPECT_FLOAT_EQ(n->Position().x, 0.5f) << n->Name();
}

TEST(Tween, EndlessShakeKeepsItsAxesPausesAndIsPutBackWhenKilled) {
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  n->SetLocalPosition({1, 2, 3});
  const Vector3 rest = n->LocalPosition();
  int completions = 0;
  engine::TweenPtr shake = Tweens::Shake(n, 0.2f, Vector3{0.6f, 0.6f, 0}, 10, true);
  // A loop count of -1 repeats without end, so completion must never be reported.
  shake->SetLoops(-1).OnComplete([&] { ++completions; });
  float most = 0;
  for (int i = 0; i < 50; ++i) {  // 25 plays of 0.2 s
    // Uneven steps of 0.01, 0.013 and 0.016 s keep the end of a play from always falling on a
    // frame.
    w.engine.Step(0.01f + 0.003f * static_cast<float>(i % 3));
    Vector3 off = n->LocalPosition() - rest;
    EXPECT_EQ(off.z, 0);
    EXPECT_LE(std::abs(off.x), 0.6f + 1e-4f);
    // The limits above would also hold for a shake that never moved, so the largest offset is kept
    // to show that it did.
    most = std::max(most, std::abs(off.x) + std::abs(off.y));
  }
  EXPECT_GT(most, 0.05f);
  EXPECT_TRUE(shake->IsActive());
  EXPECT_EQ(completions, 0);

  // Paused it holds still wherever it is.
  w.engine.Step(0.013f);
  shake->Pause();
  const Vector3 held = n->LocalPosition();
  w.Run(5);
  EXPECT_EQ(n->LocalPosition(), held);
  shake->Play();
  w.engine.Step(0.017f);
  ASSERT_NE(n->LocalPosition(), held);

  shake->Kill();
  // Unlike a killed move, which stays where it was, a killed shake puts the node back at once,
  // before any further frame.
  EXPECT_EQ(n->LocalPosition(), rest);
  EXPECT_EQ(completions, 0);
  w.Run(3);
  EXPECT_EQ(n->LocalPosition(), rest);
}

TEST(Tween, CountedLoopsReplayFromTheStartAndCompleteOnce) {
  World w;
  engine::Node* n = w.engine.CreateNode("n");
  int completions = 0;
  Tweens::MoveX(n, 1, 0.5f)->SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  w.Run(7);  // 0.7 s: second play, 0.2 s in
  // Each play starts again from x = 0, so 0.2 s into the second one gives 0.2 / 0.5 = 0.4.
  EXPECT_NEAR(n->Position().x, 0.4f, 0.11f);
  w.Run(20);
  EXPECT_EQ(n->Position().x, 1);
  // Three plays take 1.5 s and end in a single callback, not one for each play.
  EXPECT_EQ(completions, 1);
}
