/*
 * Tests path finding and agent movement by stepping an engine at a fixed frame time over levels
 * made of box colliders. The fixture supplies a walled floor, a surface that bakes it and an agent
 * on one side; a test sets a destination, steps frames and then reads position, path and remaining
 * distance. The bake can be asked for directly or is triggered by the first SetDestination. The
 * tests outside the fixture cover agents with no usable mesh, which walk straight lines, and the
 * same components loaded from a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "IoTestSupport.h"
#include "platform/assets/Assets.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

namespace {

// Fifty of these frames make one second, which the distance sums below depend on.
constexpr float kFrame = 0.02f;

// A 20 x 20 floor with its top at y = 0 and a wall across the middle, x in [-6, 6], z in [-0.5, 0.5].
bool InsideWall(Vector3 p) { return std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f; }

// The size is the full extent around the position: the floor, 1 high at y = -0.5, has its top at y
// = 0 and reaches 10 units each way in x and z.
Node* AddBox(Engine& engine, Node* parent, const char* name, Vector3 position, Vector3 size) {
  Node* n = engine.CreateNode(name);
  n->SetParent(parent);
  n->SetPosition(position);
  n->AddComponent<BoxCollider>()->SetSize(size);
  return n;
}

// The agent starts at z = -5, so a destination at z = 5 with x = 0 has the wall squarely in
// between. Nothing is baked here, which leaves each test to choose when that happens.
class Navigation : public ::testing::Test {
protected:
  Navigation() {
    level = engine.CreateNode("Level");
    AddBox(engine, level.Get(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
    AddBox(engine, level.Get(), "Wall", {0, 1, 0}, {12, 2, 1});
    surface = level->AddComponent<NavMeshSurface>();
    Node* rider = engine.CreateNode("Rider");
    rider->SetPosition({0, 0, -5});
    agent = rider->AddComponent<NavMeshAgent>();
  }
  // Steps until the agent's path is done or the frame budget runs out; returns the frames taken.
  int RunUntilArrived(int maxFrames) {
    // A return value equal to maxFrames may mean that the agent never arrived, so callers should
    // check HasPath as well. The wall check runs after every step and doesn't stop the loop.
    int frames = 0;
    while (agent->HasPath() && frames < maxFrames) {
      engine.Step(kFrame);
      ++frames;
      EXPECT_FALSE(InsideWall(agent->GetNode()->Position())) << "frame " << frames;
    }
    return frames;
  }
  // Adds up the legs from the given point through the corners in order. If the first corner is
  // that point itself, its leg adds nothing.
  float PathLength(Vector3 from) const {
    float length = 0;
    for (Vector3 c : agent->PathCorners()) {
      length += Vector3::Distance(from, c);
      from = c;
    }
    return length;
  }

  // Declared first and so destroyed last: the handles below go before the engine whose objects
  // they refer to.
  Engine engine;
  Ref<Node> level;
  Ref<NavMeshSurface> surface;
  Ref<NavMeshAgent> agent;
};

TEST_F(Navigation, PathGoesAroundTheWall) {
  ASSERT_TRUE(surface->BuildNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  ASSERT_TRUE(agent->HasPath());
  const auto& corners = agent->PathCorners();
  ASSERT_GE(corners.size(), 3u);
  bool passesAnEnd = false;
  // The wall ends at x = 6 and x = -6, so a path round it must have a corner beyond one of them.
  for (Vector3 c : corners) passesAnEnd = passesAnEnd || std::fabs(c.x) > 6.0f;
  EXPECT_TRUE(passesAnEnd);
  // The straight line is 10; around an end of the wall is at least 2 * sqrt(6^2 + 5^2).
  EXPECT_GT(PathLength(agent->GetNode()->Position()), 15.6f);
  // The remaining distance is measured along the path, not straight to the goal.
  EXPECT_NEAR(agent->RemainingDistance(), PathLength(agent->GetNode()->Position()), 1e-3f);
  EXPECT_NEAR(agent->Destination().x, 0, 0.2f);
  EXPECT_NEAR(agent->Destination().z, 5, 0.2f);
  EXPECT_FALSE(agent->PathPending());
}

TEST_F(Navigation, AgentReachesItsDestinationWithoutCrossingTheWall) {
  agent->SetSpeed(4);
  agent->SetAcceleration(10);
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));  // bakes the scene's mesh on first use
  EXPECT_TRUE(surface->Built());
  float last = agent->RemainingDistance();
  int frames = 0;
  while (agent->HasPath() && frames < 1000) {
    engine.Step(kFrame);
    ++frames;
    Vector3 p = agent->GetNode()->Position();
    ASSERT_FALSE(InsideWall(p)) << "frame " << frames;
    // Progress must never reverse from one frame to the next; the small allowance is for float
    // rounding.
    EXPECT_LE(agent->RemainingDistance(), last + 1e-4f);
    EXPECT_LE(agent->Velocity().Magnitude(), 4.0f + 1e-4f);
    last = agent->RemainingDistance();
  }
  ASSERT_FALSE(agent->HasPath());
  Vector3 p = agent->GetNode()->Position();
  // Compared with the destination the agent accepted, since that may lie slightly off the point
  // asked for.
  EXPECT_NEAR(p.x, agent->Destination().x, 1e-3f);
  EXPECT_NEAR(p.z, agent->Destination().z, 1e-3f);
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);
  EXPECT_FLOAT_EQ(agent->Velocity().Magnitude(), 0);
  // Faces the way it last walked: somewhere towards +z.
  EXPECT_GT(agent->GetNode()->Forward().z, 0);
}

TEST_F(Navigation, AgentStopsAtTheStoppingDistance) {
  agent->SetStoppingDistance(1.5f);
  // This goal is 8 units along z = -5, clear of the wall, so braking is tested on a straight run.
  // Ten seconds of frames leave ample time to come to rest.
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  for (int i = 0; i < 500; ++i) engine.Step(kFrame);
  EXPECT_LE(agent->RemainingDistance(), 1.5f);
  // The lower bound shows that the agent halts soon after coming within 1.5 and doesn't drift on
  // to the goal.
  EXPECT_GT(agent->RemainingDistance(), 1.0f);
  EXPECT_FLOAT_EQ(agent->Velocity().Magnitude(), 0);
}

TEST_F(Navigation, WarpSnapsOntoTheMeshAndDropsThePath) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  ASSERT_TRUE(agent->Warp({3, 0.5f, 4}));
  Vector3 p = agent->GetNode()->Position();
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_NEAR(p.z, 4, 1e-3f);
  EXPECT_NEAR(p.y, 0, 0.2f);  // onto the floor's top
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);
  // One more frame shows that the old path no longer pulls the agent away from where it was put.
  engine.Step(kFrame);
  EXPECT_EQ(agent->GetNode()->Position(), p);

  // Far off the mesh: refused, the agent stays.
  EXPECT_FALSE(agent->Warp({100, 0, 100}));
  EXPECT_EQ(agent->GetNode()->Position(), p);
}

TEST_F(Navigation, TimeScaleZeroFreezesTheAgent) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  // Gets the agent moving first, so that the freeze is tested in mid-path and not at rest.
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  Vector3 p = agent->GetNode()->Position();
  float remaining = agent->RemainingDistance();
  Time::SetTimeScale(0);
  for (int i = 0; i < 50; ++i) engine.Step(kFrame);
  EXPECT_EQ(agent->GetNode()->Position(), p);
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), remaining);
  // The scale is set through a static call and stays until changed, so it must go back to 1 before
  // the agent can finish its path.
  Time::SetTimeScale(1);
  engine.Step(kFrame);
  EXPECT_LT(agent->RemainingDistance(), remaining);
  EXPECT_GT(RunUntilArrived(1000), 0);
  EXPECT_FALSE(agent->HasPath());
}

TEST_F(Navigation, IsStoppedHoldsThePathAndResetPathDropsIt) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  engine.Step(kFrame);
  agent->SetIsStopped(true);
  Vector3 p = agent->GetNode()->Position();
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_EQ(agent->GetNode()->Position(), p);
  EXPECT_TRUE(agent->HasPath());
  // No new destination is set: the held path alone has to get the agent moving again.
  agent->SetIsStopped(false);
  engine.Step(kFrame);
  EXPECT_NE(agent->GetNode()->Position(), p);
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  // Read again because the agent moved after the stop was lifted.
  p = agent->GetNode()->Position();
  engine.Step(kFrame);
  EXPECT_EQ(agent->GetNode()->Position(), p);
}

// A level loaded again builds its mesh from the kept bake; boxes or settings that differ bake anew and
// never get another level's mesh.
TEST_F(Navigation, TheSameBoxesAreBakedOnceAndChangedOnesAgain) {
  const Vector3 from{0, 0, -5}, to{0, 0, 5};
  // Builds the mesh, checks whether that cost a new bake and returns the path found. The counter
  // is shared by all surfaces, so the difference is compared and not the total.
  auto corners = [&](bool expectBake) {
    const int before = NavMesh::BakeCount();
    EXPECT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(NavMesh::BakeCount() - before, expectBake ? 1 : 0);
    std::vector<Vector3> path;
    EXPECT_TRUE(surface->Mesh().FindPath(from, to, path));
    return path;
  };
  // Kept bakes outlive a single test, so one left by an earlier test over the same boxes would
  // make the first build below cost nothing and fail its check.
  NavMesh::ForgetBakes();
  const std::vector<Vector3> around = corners(true);
  ASSERT_GE(around.size(), 3u);
  EXPECT_EQ(corners(false), around);

  // The wall moved off the line: the straight way, from a new bake.
  Node* wall = level->Find("Wall");
  ASSERT_NE(wall, nullptr);
  // The wall now covers z from 7.5 to 8.5, beyond the goal at z = 5, so the path is just its start
  // and its end.
  wall->SetPosition({0, 1, 8});
  const std::vector<Vector3> straight = corners(true);
  EXPECT_EQ(straight.size(), 2u);

  // Back where it was: the first bake again, and the same path as before.
  wall->SetPosition({0, 1, 0});
  // Needs more than the latest bake to be kept: the one for the moved wall came in between.
  EXPECT_EQ(corners(false), around);

  // Another agent radius is another bake.
  surface->agentRadius = 0.8f;
  // A wider agent has to keep further from the wall's ends, so the corners move.
  EXPECT_NE(corners(true), around);

  // A second surface over the same boxes (the level loaded again) finds the kept bake.
  surface->agentRadius = 0.5f;
  // The copy stands beside the first level in the same engine. The unchanged count shows that a
  // bake is found by its boxes and settings, not by the surface that asked for it.
  Node* copy = engine.CreateNode("LevelAgain");
  AddBox(engine, copy, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  AddBox(engine, copy, "Wall", {0, 1, 0}, {12, 2, 1});
  auto* again = copy->AddComponent<NavMeshSurface>();
  const int before = NavMesh::BakeCount();
  ASSERT_TRUE(again->BuildNavMesh());
  EXPECT_EQ(NavMesh::BakeCount(), before);
  std::vector<Vector3> path;
  ASSERT_TRUE(again->Mesh().FindPath(from, to, path));
  EXPECT_EQ(path, around);
}

TEST(NavigationFallback, WithoutAMeshTheAgentWalksTheStraightLine) {
  Engine engine;
  Node* n = engine.CreateNode("Rider");
  auto* agent = n->AddComponent<NavMeshAgent>();
  agent->SetSpeed(1);
  // One frame adds up to 1000 * 0.02 = 20 to the speed, far over the limit of 1, so the agent
  // moves at full speed from the start. With braking off as well, distance is simply time times
  // speed.
  agent->SetAcceleration(1000);
  agent->SetAutoBraking(false);
  ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
  EXPECT_EQ(agent->Destination(), Vector3(3, 0, 4));
  EXPECT_NEAR(agent->RemainingDistance(), 5, 1e-5f);
  for (int i = 0; i < 50; ++i) engine.Step(kFrame);  // one second at full speed
  Vector3 p = n->Position();
  // The goal is 5 away in the direction (0.6, 0.8), so one second at speed 1 covers one unit and
  // leaves 4.
  EXPECT_NEAR(p.x, 0.6f, 1e-3f);
  EXPECT_NEAR(p.z, 0.8f, 1e-3f);
  EXPECT_NEAR(agent->RemainingDistance(), 4, 1e-3f);
  EXPECT_NEAR(agent->Velocity().x, 0.6f, 1e-3f);
  // The remaining 4 units take about 200 frames; the limit of 250 leaves some slack without
  // looping forever.
  for (int i = 0; i < 250 && agent->HasPath(); ++i) engine.Step(kFrame);
  EXPECT_EQ(n->Position(), Vector3(3, 0, 4));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);
  // Warp goes anywhere without a mesh.
  EXPECT_TRUE(agent->Warp({-7, 1, 2}));
  EXPECT_EQ(n->Position(), Vector3(-7, 1, 2));
}

TEST(NavigationFallback, ASurfaceWithNothingWalkableWarnsAndLeavesStraightLines) {
  // Set up before the engine so that the warning raised during the bake is caught.
  LogCapture log;
  Engine engine;
  Node* level = engine.CreateNode("Level");
  // A box too small to stand on once the agent's radius is taken off.
  AddBox(engine, level, "Post", {0, 0, 0}, {0.5f, 1, 0.5f});
  auto* surface = level->AddComponent<NavMeshSurface>();
  Node* n = engine.CreateNode("Rider");
  auto* agent = n->AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
  // A bake that finds no ground still counts as built. The agent has to look at whether the mesh
  // is empty to fall back to a straight line.
  EXPECT_TRUE(surface->Built());
  EXPECT_TRUE(surface->Mesh().Empty());
  EXPECT_TRUE(log.Contains("NavMeshSurface Level: no walkable area"));
  // Without a mesh the path holds the destination alone.
  ASSERT_EQ(agent->PathCorners().size(), 1u);
  EXPECT_EQ(agent->Destination(), Vector3(4, 0, 0));
  EXPECT_TRUE(agent->Warp({-3, 0, 0}));
  EXPECT_EQ(n->Position(), Vector3(-3, 0, 0));
}

TEST(NavigationScene, SceneFilesDeclareSurfacesAndAgents) {
  iotest::TempDir root;
  Engine engine;
  Assets assets;
  assets.SetRoot(root.Path());
  ComponentRegistry registry;
  // The types must be registered before loading, as the scene file refers to its components by
  // name.
  RegisterPlatformComponents(registry);
  SceneLoader loader(engine, assets, registry);
  iotest::WriteFile(root.Path() / "Scenes/Road.scene", R"({
    "format": "morvenfold-scene", "version": 1,
    "objects": [
      {"name": "Ground", "components": [{"type": "NavMeshSurface", "agentRadius": 0.3}],
       "children": [
         {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
          "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
         {"name": "Wall", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "BoxCollider", "size": [12, 2, 1]}]}]},
      {"name": "Rider", "transform": {"position": [0, 0, -5]},
       "components": [{"type": "NavMeshAgent", "speed": 6, "acceleration": 20, "angularSpeed": 360,
                       "stoppingDistance": 0.25, "autoBraking": false}]}
    ]
  })");
  auto op = loader.LoadSceneAsync("Assets/Scenes/Road", LoadSceneMode::Single);
  // The load makes progress as the engine steps; the cap keeps a stuck load from hanging the test.
  for (int i = 0; i < 10 && !op->IsDone(); ++i) engine.Step(kFrame);
  ASSERT_TRUE(op->IsDone());
  ASSERT_FALSE(op->Failed()) << op->Error();
  Node* rider = engine.Find("Rider");
  ASSERT_TRUE(rider);
  auto* agent = rider->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_FLOAT_EQ(agent->Speed(), 6);
  EXPECT_FLOAT_EQ(agent->Acceleration(), 20);
  EXPECT_FLOAT_EQ(agent->AngularSpeed(), 360);
  EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.25f);
  EXPECT_FALSE(agent->AutoBraking());
  auto* surface = engine.Find("Ground")->GetComponent<NavMeshSurface>();
  ASSERT_TRUE(surface);
  EXPECT_FLOAT_EQ(surface->agentRadius, 0.3f);

  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  bool passesAnEnd = false;
  // The file describes the same floor and wall as the fixture, so the same limit of 6 shows that
  // the loaded colliders were baked.
  for (Vector3 c : agent->PathCorners()) passesAnEnd = passesAnEnd || std::fabs(c.x) > 6.0f;
  EXPECT_TRUE(passesAnEnd);
  for (int i = 0; i < 500; ++i) {
    engine.Step(kFrame);
    ASSERT_FALSE(InsideWall(rider->Position())) << "frame " << i;
  }
  // Stopping within the distance given in the file shows that the loaded value also steers the
  // agent.
  EXPECT_LE(agent->RemainingDistance(), 0.25f);
}

}  // namespace
