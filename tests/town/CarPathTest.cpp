// The scene path follower: visits, curves, stops, braking, tuning, repeating and the editing aids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "town/CarPath.h"
#include "town/NodeScript.h"

namespace {

// The fields are filled in this order by the brace lists below: {{20, 0, 0}, 10, false, true,
// false, 2.0f} is a stop of two seconds without smooth braking. A position alone gives a plain
// waypoint at speed 10.
struct Waypoint {
  engine::Vector3 at;
  float speed = 10;
  bool curve = false, stop = false, smooth = false;
  float stopTime = 0;
};

// Fixture that builds a path with MakePath and drives it with RunFor. Both work on the shared
// parent, car and visits, so a test that builds several paths destroys the old nodes itself.
class CarPathTest : public ::testing::Test {
protected:
  // A follower at `from` with its waypoints under "NodeParent"; its Start runs in the first frame.
  CarPath* MakePath(const std::vector<Waypoint>& waypoints, engine::Vector3 from = {}, bool repeat = true) {
    parent = engine.CreateNode("NodeParent");
    std::vector<NodeScript*> scripts;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
      engine::Node* n = engine.CreateNode("Node" + std::to_string(i));
      n->SetParent(parent, false);
      n->SetPosition(waypoints[i].at);
      auto* s = n->AddComponent<NodeScript>();
      s->Speed = waypoints[i].speed;
      s->CurvePoint = waypoints[i].curve;
      s->StopPoint = waypoints[i].stop;
      s->SmoothStopping = waypoints[i].smooth;
      s->StopTime = waypoints[i].stopTime;
      // These distances set where a curve begins and ends: two units before the waypoint and two
      // units after it.
      s->EntryDistance = s->ExitDistance = 2;
      // The speed is held in two places on a waypoint, and both start out equal here.
      s->ThisNodeClass.Speed = s->Speed;
      scripts.push_back(s);
    }
    // Links the waypoints into a ring. Adding count before subtracting 1 keeps the unsigned index
    // from wrapping: with three waypoints, the one before 0 is (0 + 3 - 1) % 3 = 2. A single
    // waypoint becomes its own neighbour, and with none the loop never reaches the modulo.
    const std::size_t count = scripts.size();
    for (std::size_t i = 0; i < count; ++i) {
      scripts[i]->BefNode = scripts[(i + count - 1) % count]->GetNode();
      scripts[i]->AftNode = scripts[(i + 1) % count]->GetNode();
    }
    // A separate pass, because the curve points depend on both neighbours and the links are
    // complete only now.
    for (NodeScript* s : scripts) s->UpdateCurvePoints();
    car = engine.CreateNode("Car");
    car->SetPosition(from);
    auto* path = car->AddComponent<CarPath>();
    path->Repeat = repeat;
    path->NodeParent = parent;
    // The list is filled after the component is added, which works because Start waits for the
    // first frame. A test must not step the engine before this point.
    for (NodeScript* s : scripts) path->Nodes.emplace_back(s->GetNode());
    return path;
  }
  // Steps whole physics steps; records each waypoint the follower comes within `near` of, once
  // per visit.
  void RunFor(float seconds, const CarPath* path = nullptr, float near = 0.5f) {
    // The small margin keeps rounding in the summed time from adding an extra step, so 0.5 seconds
    // gives 25 steps.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
      engine.Step(0.02f);
      if (!path) continue;
      for (std::size_t i = 0; i < path->Nodes.size(); ++i) {
        if (engine::Vector3::Distance(car->Position(), path->Nodes[i]->Position()) > near) continue;
        // A waypoint is recorded only when it differs from the last entry, so lingering near one
        // counts once. Two waypoints in the same place both match and alternate in the list on
        // every step spent there.
        if (visits.empty() || visits.back() != static_cast<int>(i)) visits.push_back(static_cast<int>(i));
      }
    }
  }

  engine::Engine engine;
  engine::Node* parent = nullptr;
  engine::Node* car = nullptr;
  // Kept across RunFor calls, so a later check sees the earlier visits too. A test that follows
  // several paths clears it between them.
  std::vector<int> visits;
};

TEST_F(CarPathTest, VisitsThePlainWaypointsInOrderAndHeadsStraightBackToTheFirst) {
  CarPath* path = MakePath({{{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}});
  RunFor(3.5f, path);  // 10 + 10 at speed 10, then half a second into the 14.1 long way back
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 2}));
  const engine::Vector3 before = car->Position();
  // The heading is taken from the movement of a single step and compared as a unit vector, so
  // speed does not affect the result.
  engine.Step(0.02f);
  const engine::Vector3 heading = (car->Position() - before).Normalized();
  EXPECT_LT(engine::Vector3::Distance(heading, (engine::Vector3(10, 0, 0) - before).Normalized()), 1e-3f)
      << "straight from the last waypoint to the first";
  // The way back takes about 1.4 seconds and ends near 4.4, then waypoint 1 follows near 5.4. The
  // run stops at about 6, before waypoint 2 comes up again near 6.4.
  RunFor(2.5f, path);
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(engine.RoutineCount(), 1u);
  // It faces where it goes (world up kept up).
  EXPECT_NEAR(car->Up().y, 1.0f, 1e-3f);
}

TEST_F(CarPathTest, WithoutRepeatItEndsAtTheLastPoint) {
  CarPath* path = MakePath({{{10, 0, 0}}, {{10, 0, 10}}}, {}, false);
  // The 20 units take two seconds. The other two would show up any unwanted second lap, and a
  // routine count of 0 shows that the following has ended.
  RunFor(4.0f, path);
  EXPECT_EQ(visits, (std::vector<int>{0, 1}));
  EXPECT_EQ(engine.RoutineCount(), 0u);
  EXPECT_LT(engine::Vector3::Distance(car->Position(), {10, 0, 10}), path->NodeThreshold + 1e-3f);
}

TEST_F(CarPathTest, ACurveWaypointGivesItsTurnPointsFromStartToEnd) {
  CarPath* path = MakePath({{{10, 0, 0}}, {{20, 0, 0}, 10, true}, {{20, 0, 10}}});
  // One step lets Start run, which is what fills the points.
  engine.Step(0.02f);
  const auto* bend = path->Nodes[1]->GetComponent<NodeScript>();
  // The plain waypoints give one point each and the curve gives 100, so the curve occupies indices
  // 1 to 100.
  ASSERT_EQ(path->points.size(), 1u + 100u + 1u);
  EXPECT_EQ(path->points[1], bend->CurveStartPoint);
  EXPECT_EQ(path->points[100], bend->CurveEndPoint);
  EXPECT_EQ(bend->CurveStartPoint, engine::Vector3(18, 0, 0));
  EXPECT_EQ(bend->CurveEndPoint, engine::Vector3(20, 0, 2));
  // The middle point of B(t) at t = 0.5: a quarter start, a half the waypoint, a quarter the end.
  const engine::Vector3 mid = path->points[1 + 49] * 0.5f + path->points[1 + 50] * 0.5f;
  EXPECT_LT(engine::Vector3::Distance(mid, engine::Vector3(19.5f, 0, 0.5f)), 0.02f);
  RunFor(4.0f, path);
  // The middle of the curve passes about 0.71 from waypoint 1, outside the 0.5 radius, so that
  // waypoint is never recorded. The run also ends shortly before the follower is back at waypoint
  // 0.
  EXPECT_EQ(visits, (std::vector<int>{0, 2})) << "the curve cuts the corner";
}

TEST_F(CarPathTest, TuningByTheMeanSpeedAtSetUpAndAfterRecalculation) {
  struct Case {
    float mean;
    float threshold, rotation;            // at set-up
    float recalcThreshold, recalcRotation;
  };
  // Set-up and recalculation agree except for the threshold at means 50 and 100, where it goes
  // from 1.35 to 1.55 and from 1.55 to 1.95. These are different results for the same speeds, so
  // the two must not be merged into one table.
  const Case cases[] = {{10, 0.35f, 30, 0.35f, 30},    {15, 0.25f, 50, 0.25f, 50},      {20, 0.95f, 100, 0.95f, 100},
                        {50, 1.35f, 120, 1.55f, 120},  {100, 1.55f, 150, 1.95f, 150},   {200, 2.75f, 250, 2.75f, 250},
                        {300, 2.5f, 350, 2.5f, 350}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mean);
    // Two waypoints whose speeds average to the mean.
    CarPath* path = MakePath({{{100, 0, 0}, c.mean - 5}, {{200, 0, 0}, c.mean + 5}});
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(path->NodeThreshold, c.threshold);
    EXPECT_FLOAT_EQ(path->RotationSpeed, c.rotation);
    path->RecalculatePath();
    EXPECT_FLOAT_EQ(path->NodeThreshold, c.recalcThreshold);
    EXPECT_FLOAT_EQ(path->RotationSpeed, c.recalcRotation);
    // Still two entries after the second pass: recalculation rebuilds the list and does not append
    // to it.
    EXPECT_EQ(path->NodesProperties.size(), 2u);
    engine::Destroy(car);
    engine::Destroy(parent);
    engine.Step(0.02f);
    EXPECT_EQ(engine.RoutineCount(), 0u) << "recalculation replaced the routine instead of adding one";
  }
}

TEST_F(CarPathTest, AStopPointHoldsTheFollowerForItsStopTime) {
  CarPath* path = MakePath({{{10, 0, 0}}, {{20, 0, 0}, 10, false, true, false, 2.0f}, {{30, 0, 0}}});
  // Game times of the first still step at the stop and of the first moving step after it; -1 means
  // not seen yet.
  float heldFrom = -1, heldTo = -1;
  // Six seconds: two to reach the stop, two held there, and the rest to see it leave.
  for (int i = 0; i < 300; ++i) {
    const engine::Vector3 before = car->Position();
    engine.Step(0.02f);
    // Exact equality is intended, since a held follower does not move at all. The distance check
    // keeps standing still elsewhere from being taken for the stop.
    const bool still = car->Position() == before;
    const bool atStop = engine::Vector3::Distance(car->Position(), {20, 0, 0}) <= path->NodeThreshold;
    if (still && atStop && heldFrom < 0) heldFrom = engine::Time::GameTime();
    if (!still && heldFrom >= 0 && heldTo < 0) heldTo = engine::Time::GameTime();
  }
  ASSERT_GE(heldFrom, 0);
  ASSERT_GE(heldTo, 0);
  // The tolerance of 0.05 is two and a half steps, since both times are known only to the step.
  EXPECT_NEAR(heldTo - heldFrom, 2.0f, 0.05f);
}

TEST_F(CarPathTest, TooFewNodesLogAndNothingMoves) {
  for (std::size_t count : {0u, 1u}) {
    SCOPED_TRACE(count);
    std::vector<Waypoint> waypoints;
    if (count) waypoints.push_back({{10, 0, 0}});
    // Opened before the path is made and anew for each count, so a message from the first case
    // cannot satisfy the second.
    engine::LogCapture log;
    CarPath* path = MakePath(waypoints, {1, 2, 3});
    // Read before the first frame, while Start has not run yet, to show afterwards that nothing
    // retuned it. With one waypoint there is a mean speed, so only the empty case is compared.
    const float threshold = path->NodeThreshold;
    RunFor(1.0f);
    EXPECT_TRUE(log.Contains("Too few nodes to follow"));
    EXPECT_EQ(car->Position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(engine.RoutineCount(), 0u);
    if (count == 0) EXPECT_FLOAT_EQ(path->NodeThreshold, threshold) << "no mean speed over no waypoints";
    engine::Destroy(car);
    engine.Step(0.02f);
  }
}

TEST_F(CarPathTest, AClosedLoopRunsOneRoutineAtATime) {
  // The last waypoint sits on the first, and the follower starts there.
  CarPath* path = MakePath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 0}}});
  // Both calls come before the first frame, ahead of Start, and there must still be just one
  // routine at the end of each stretch.
  path->SampleRotation();
  path->MTSP();
  for (int lap = 0; lap < 3; ++lap) {
    RunFor(3.0f, path);
    EXPECT_EQ(engine.RoutineCount(), 1u) << "lap " << lap;
  }
  // Waypoint 1 is the one counted because 0 and 3 share a place and would pile up entries in
  // visits while the follower is near them.
  EXPECT_GE(std::count(visits.begin(), visits.end(), 1), 2);
}

TEST_F(CarPathTest, APathWhosePointsAreAllReachedWaitsAStepPerLap) {
  // Every waypoint on the follower: each lap ends at once; it must not spin within the frame.
  CarPath* path = MakePath({{{0, 0, 0}}, {{0, 0, 0}, 10, false, true, true, 0}, {{0, 0, 0}}});
  RunFor(0.5f);
  EXPECT_EQ(engine.RoutineCount(), 1u);
  EXPECT_EQ(car->Position(), engine::Vector3());
  // Even a smooth stop with no stop time, passed on every lap, has to leave the speed at 10.
  for (const auto& n : path->Nodes) EXPECT_FLOAT_EQ(n->GetComponent<NodeScript>()->Speed, 10);
}

TEST_F(CarPathTest, SmoothStopsBrakeAndSpeedUpAndKeepEachWaypointsSpeed) {
  struct Case {
    const char* name;
    std::vector<Waypoint> waypoints;
  };
  // The last waypoint of the first case has speed 8 instead of 10, so a speed restored to the
  // wrong waypoint would show.
  const Case cases[] = {
      {"smooth stop in the middle", {{{10, 0, 0}}, {{20, 0, 0}, 10, false, true, true, 0.5f}, {{30, 0, 0}, 8}}},
      // waypoint 0 has no segment before it: a plain stop there
      {"smooth stop first", {{{10, 0, 0}, 10, false, true, true, 0.5f}, {{20, 0, 0}}, {{20, 0, 10}}}},
      // a zero-length segment into the stop
      {"a waypoint on the one before", {{{10, 0, 0}}, {{10, 0, 0}, 10, false, true, true, 0.5f}, {{20, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    visits.clear();
    CarPath* path = MakePath(c.waypoints);
    float slowest = 1e9f;
    engine::Vector3 last = car->Position();
    for (int i = 0; i < 1000; ++i) {
      engine.Step(0.02f);
      const engine::Vector3 p = car->Position();
      // A zero-length segment is where a division by its length would give NaN. The assertion ends
      // the test at once, because every later position would be NaN as well.
      ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.z));
      const float moved = engine::Vector3::Distance(p, last);
      // Steps without movement are left out, otherwise the wait at the stop would make the slowest
      // speed 0 and prove nothing about braking. At speed 10 a step covers 0.2 units, and 0.2 /
      // 0.02 = 10.
      if (moved > 0) slowest = std::min(slowest, moved / 0.02f);
      last = p;
      for (std::size_t w = 0; w < path->Nodes.size(); ++w)
        if (engine::Vector3::Distance(p, path->Nodes[w]->Position()) <= 0.5f &&
            (visits.empty() || visits.back() != static_cast<int>(w)))
          visits.push_back(static_cast<int>(w));
    }
    EXPECT_GE(visits.size(), 6u) << "it kept going round";
    // Between passes every waypoint has its own speed again, lap after lap.
    for (std::size_t w = 0; w < c.waypoints.size(); ++w)
      EXPECT_FLOAT_EQ(path->Nodes[w]->GetComponent<NodeScript>()->Speed, c.waypoints[w].speed) << "waypoint " << w;
    if (std::string(c.name) == "smooth stop in the middle") EXPECT_LT(slowest, 2.5f) << "it braked into the stop";
    engine::Destroy(car);
    engine::Destroy(parent);
    engine.Step(0.02f);
  }
}

TEST_F(CarPathTest, EditingAidsLayOutAPath) {
  engine::Node* follower = engine.CreateNode("Car");
  follower->SetPosition({5, 0, 5});
  auto* path = follower->AddComponent<CarPath>();
  engine::LogCapture log;
  // With an empty list this only logs. It is called first, while the path has neither waypoints
  // nor a parent.
  path->RemoveNode();
  EXPECT_TRUE(log.Contains("No nodes to remove"));
  path->AddNode();
  EXPECT_TRUE(log.Contains("No Node Parent set, creating one automatically"));
  ASSERT_TRUE(path->NodeParent);
  EXPECT_EQ(path->NodeParent->Name(), "NodeParent");
  // Moved away from the follower at (5, 0, 5), so the waypoints added next show whether they start
  // on the last waypoint or on the follower.
  path->Nodes[0]->SetPosition({10, 0, 0});
  path->AddNode();
  path->AddNode();
  ASSERT_EQ(path->Nodes.size(), 3u);
  // Looks the script up through the list on each call, so it stays right as waypoints are added
  // and removed.
  auto script = [&](int i) { return path->Nodes[i]->GetComponent<NodeScript>(); };
  EXPECT_EQ(path->Nodes[0]->Position(), engine::Vector3(10, 0, 0));
  EXPECT_EQ(path->Nodes[2]->Position(), engine::Vector3(10, 0, 0)) << "a new waypoint starts on the last";
  EXPECT_EQ(script(2)->BefNode.Get(), path->Nodes[1].Get());
  EXPECT_EQ(script(1)->AftNode.Get(), path->Nodes[2].Get());
  EXPECT_EQ(script(0)->BefNode.Get(), path->Nodes[2].Get()) << "the loop closes on the first";
  EXPECT_EQ(script(0)->Car.Get(), follower);
  EXPECT_EQ(path->Nodes[1]->Parent(), path->NodeParent.Get());

  // On a repeating path the call returns the closing line, which starts at the last waypoint.
  auto line = path->DrawGizmos();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->first, path->Nodes[2]->Position());
  // The curve mark is set just before Repeat goes off. On an open path the first waypoint has
  // nothing before it to curve from, so after the next DrawGizmos its mark and its back link are
  // gone, as is the last waypoint's forward link.
  script(0)->CurvePoint = true;
  path->Repeat = false;
  EXPECT_FALSE(path->DrawGizmos());
  EXPECT_FALSE(script(0)->BefNode);
  EXPECT_FALSE(script(2)->AftNode);
  EXPECT_FALSE(script(0)->CurvePoint);

  path->SingleSpeedForAllNodes = true;
  path->SingleSpeed = 7;
  path->OnValidate();
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(script(i)->Speed, 7);

  // Waypoint 1 is marked while it still has a successor. Removing waypoint 2 makes it the end of
  // an open path, where a curve has nowhere to lead.
  script(1)->CurvePoint = true;
  path->RemoveNode();
  EXPECT_EQ(path->Nodes.size(), 2u);
  EXPECT_FALSE(script(1)->CurvePoint) << "the new last waypoint loses its curve mark";

  // The preview runs without play; reevaluating takes the children of the node parent.
  path->Nodes.clear();
  path->ReevaluatePath();
  // Two and not three, although no frame has run since RemoveNode: the removed waypoint must leave
  // its parent at once, or it would be picked up again here.
  EXPECT_EQ(path->Nodes.size(), 2u);
  EXPECT_FALSE(path->points.empty());
}

TEST_F(CarPathTest, ThePreviewAdvancesOutsidePlay) {
  engine::Node* follower = engine.CreateNode("Car");
  auto* path = follower->AddComponent<CarPath>();
  path->SetEnabled(false);  // never starts: the editor's view of it
  path->AddNode();
  path->AddNode();
  // At speed 10 this leg would take 100 seconds, which leaves the preview plenty of room to
  // advance in a straight line along x.
  path->Nodes[1]->SetPosition({1000, 0, 0});
  for (const auto& n : path->Nodes) n->GetComponent<NodeScript>()->Speed = 10;
  path->ReevaluatePath();  // builds the points and starts following
  // Stops the routine that ReevaluatePath has just started, so any movement measured below comes
  // from EditorUpdate alone.
  path->StopAllCoroutines();
  const engine::Vector3 before = follower->Position();
  path->EditorUpdate();
  ASSERT_TRUE(path->ienum);
  // One step of 0.02 s at speed 10 per advance.
  EXPECT_NEAR(follower->Position().x - before.x, CarPath::kPreviewSteps * 0.2f, 0.1f) << "the preview moved the follower";
  EXPECT_EQ(engine.RoutineCount(), 0u) << "the preview is advanced by hand, not by the engine";
}

}  // namespace
