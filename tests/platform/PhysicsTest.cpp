// Bullet world: raycasts pick the nearest collider, bodies fall under gravity, triggers report to both sides.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

struct Counter : engine::Component, engine::CollisionHandler {
  int enters = 0, exits = 0, hits = 0;
  void OnTriggerEnter(engine::Collider*) override { ++enters; }
  void OnTriggerExit(engine::Collider*) override { ++exits; }
  void OnCollisionEnter(const engine::Collision&) override { ++hits; }
};

// A box without a body (a floor) at `at`.
engine::Node* StaticBox(const char* name, engine::Vector3 at, engine::Vector3 size) {
  engine::Node* n = engine::Node::Create(name);
  n->SetPosition(at);
  n->AddComponent<engine::BoxCollider>()->SetSize(size);
  return n;
}

// A 4 x 4 x 4 kinematic trigger box at the origin (a hazard zone).
engine::Node* TriggerZone() {
  engine::Node* zone = engine::Node::Create("zone");
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetSize({4, 4, 4});
  box->SetIsTrigger(true);
  zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  return zone;
}

TEST(Physics, RaycastHitsNearestBoxAndSkipsFiltered) {
  engine::Engine engine;
  engine::Node* near = engine::Node::Create("near");
  near->SetPosition({0, 0, 5});
  near->AddComponent<engine::BoxCollider>();
  engine::Node* far = engine::Node::Create("far");
  far->SetPosition({0, 0, 10});
  far->AddComponent<engine::SphereCollider>();
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
  EXPECT_EQ(hit.collider->GetNode(), near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  auto notNear = [near](const engine::Collider& c) { return c.GetNode() != near; };
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 1}), hit, 100, notNear));
  EXPECT_EQ(hit.collider->GetNode(), far);
  near->SetPosition({50, 0, 5});
  engine::Physics::SyncTransforms();
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
  EXPECT_EQ(hit.collider->GetNode(), far);
  EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, -1}), hit, 100));
}

TEST(Physics, GravityFrozenAxesAndTriggersOnBothSides) {
  engine::Engine engine;
  engine::Node* ball = engine::Node::Create("ball");
  ball->SetPosition({0, 5, 0});
  ball->AddComponent<engine::SphereCollider>();
  auto* body = ball->AddComponent<engine::Rigidbody>();
  Counter* ballCount = ball->AddComponent<Counter>();
  engine::Node* zone = engine::Node::Create("zone");
  zone->SetPosition({0, 2, 0});
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  Counter* zoneCount = zone->AddComponent<Counter>();
  for (int i = 0; i < 150; ++i) engine.Step(0.02f);
  EXPECT_LT(ball->Position().y, 0.0f);
  EXPECT_EQ(ballCount->enters, 1);
  EXPECT_EQ(zoneCount->enters, 1);
  EXPECT_EQ(ballCount->exits, 1);
  EXPECT_EQ(zoneCount->exits, 1);

  body->SetUseGravity(false);
  body->SetConstraints(engine::FreezePositionY);
  engine.Step(0.02f);
  body->SetVelocity({1, 5, 0});
  float y = ball->Position().y;
  for (int i = 0; i < 50; ++i) engine.Step(0.02f);
  EXPECT_NEAR(ball->Position().y, y, 1e-3f);
  EXPECT_GT(ball->Position().x, 0.5f);
}

// Static colliders are copied into the world only when they change: a move by code (of the object or a
// parent), a size change or a rigidbody added later must all still reach raycasts and the simulation.
TEST(Physics, StaticCollidersChangedByCodeAreSeenAfterSteps) {
  engine::Engine engine;
  engine::Node* holder = engine::Node::Create("holder");
  engine::Node* wall = engine::Node::Create("wall");
  wall->SetParent(holder);
  wall->SetLocalPosition({0, 0, 5});
  auto* box = wall->AddComponent<engine::BoxCollider>();
  const engine::Ray ahead({0, 0, 0}, {0, 0, 1});
  const engine::Ray right({20, 0, 0}, {0, 0, 1});
  engine::RaycastHit hit;
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  ASSERT_TRUE(engine::Physics::Raycast(ahead, hit, 100));

  struct Case {
    const char* what;
    std::function<void()> change;
    engine::Ray ray;
    float distance;
  };
  const Case cases[] = {
      {"parent moved", [&] { holder->SetPosition({20, 0, 0}); }, right, 4.5f},
      {"own move", [&] { wall->SetLocalPosition({0, 0, 8}); }, right, 7.5f},
      {"resized", [&] { box->SetSize({1, 1, 3}); }, right, 6.5f},
      {"parent scaled", [&] { holder->SetLocalScale({1, 1, 2}); }, right, 13.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // The step syncs this frame; the raycast of the same frame reuses that sync.
    engine.Step(0.02f);
    ASSERT_TRUE(engine::Physics::Raycast(c.ray, hit, 100));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_FALSE(engine::Physics::Raycast(ahead, hit, 100));
  }

  // A rigidbody added later turns the resting collider into a falling body; removing it stops it.
  auto* body = wall->AddComponent<engine::Rigidbody>();
  float y = wall->Position().y;
  for (int i = 0; i < 20; ++i) engine.Step(0.02f);
  EXPECT_LT(wall->Position().y, y - 0.1f);
  engine::DestroyImmediate(body);
  y = wall->Position().y;
  for (int i = 0; i < 20; ++i) engine.Step(0.02f);
  EXPECT_FLOAT_EQ(wall->Position().y, y);
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({20, y, 0}, {0, 0, 1}), hit, 100));
  EXPECT_EQ(hit.collider, box);
}

// Objects without a body that move are written into the world lazily; a body they reach must still
// meet them where they are now, and lose them when they leave.
TEST(Physics, MovingStaticCollidersMeetAwakeBodies) {
  engine::Engine engine;
  engine::Node* ball = engine::Node::Create("ball");
  ball->SetPosition({0, 3, 0});
  ball->AddComponent<engine::SphereCollider>();
  ball->AddComponent<engine::Rigidbody>();
  engine::Node* floor = StaticBox("floor", {40, 0, 0}, {4, 1, 4});
  // The floor slides in under the falling ball, a little every frame.
  for (int i = 0; i <= 10; ++i) {
    floor->SetPosition({20.0f - 2.0f * i, 0, 0});
    engine.Step(0.02f);
  }
  // Landed, and not yet asleep: a body sleeps 0.4 s after it comes to rest, and a sleeping body is not
  // woken by a static object moving away from under it.
  for (int i = 0; i < 30; ++i) engine.Step(0.02f);
  EXPECT_NEAR(ball->Position().y, 1.0f, 0.05f) << "resting on the floor";
  // It slides away again: the ball falls.
  for (int i = 0; i < 20; ++i) {
    floor->SetPosition({0.5f * i, 0, 0});
    engine.Step(0.02f);
  }
  floor->SetPosition({40, 0, 0});
  for (int i = 0; i < 40; ++i) engine.Step(0.02f);
  EXPECT_LT(ball->Position().y, 0.0f);
}

// A body spun in place by code (a coin turning on a roof) may fall asleep; it must still be found by
// raycasts where it now reaches, meet what falls on it, and fall when code moves it off its support.
TEST(Physics, BodiesSpunInPlaceStayInTheWorld) {
  engine::Engine engine;
  StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  engine::Node* coin = engine::Node::Create("coin");
  coin->SetPosition({0, 0.2f, 0});
  coin->AddComponent<engine::BoxCollider>()->SetSize({2, 0.4f, 2});
  coin->AddComponent<engine::Rigidbody>();
  Counter* coinCount = coin->AddComponent<Counter>();
  // Resting long enough to fall asleep, then spun by an eighth of a turn.
  for (int i = 0; i < 150; ++i) engine.Step(0.02f);
  for (int i = 0; i < 75; ++i) {
    coin->Rotate({0, 0.6f, 0}, true);
    engine.Step(0.02f);
  }
  EXPECT_NEAR(coin->Position().y, 0.2f, 0.05f);
  // The turned corner reaches past where the unturned coin ended.
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({1.3f, 5, 0}, {0, -1, 0}), hit, 100));
  EXPECT_EQ(hit.collider->GetNode(), coin);

  engine::Node* ball = engine::Node::Create("ball");
  ball->SetPosition({0, 3, 0});
  ball->AddComponent<engine::SphereCollider>();
  ball->AddComponent<engine::Rigidbody>();
  Counter* ballCount = ball->AddComponent<Counter>();
  for (int i = 0; i < 100; ++i) {
    coin->Rotate({0, 0.2f, 0}, true);
    engine.Step(0.02f);
  }
  EXPECT_EQ(coinCount->hits, 2) << "the floor, then the ball";
  EXPECT_GE(ballCount->hits, 1);
  EXPECT_NEAR(ball->Position().y, 0.9f, 0.1f) << "resting on the coin";

  engine::DestroyImmediate(ball);
  coin->SetPosition({20, 0.2f, 0});
  for (int i = 0; i < 50; ++i) engine.Step(0.02f);
  EXPECT_LT(coin->Position().y, -1.0f) << "moved off the floor, it falls";
}

// A sleeping body spun in place may be written late; whatever wakes it must start from its turned
// pose, never from the one it fell asleep in.
TEST(Physics, SpunSleepersWakeWhereTheyWereTurned) {
  struct Case {
    const char* name;
    std::function<void(engine::Node* coin, engine::Node* holder)> wake;
  };
  const Case cases[] = {
      {"pushed by game code",
       [](engine::Node* coin, engine::Node*) { coin->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0.5f}); }},
      {"its parent carried it off the floor", [](engine::Node*, engine::Node* holder) { holder->SetPosition({30, 0, 0}); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Engine engine;
    StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::Node* holder = engine::Node::Create("holder");
    engine::Node* coin = engine::Node::Create("coin");
    coin->SetParent(holder, false);
    coin->SetLocalPosition({0, 0.2f, 0});
    coin->AddComponent<engine::BoxCollider>()->SetSize({2, 0.4f, 2});
    coin->AddComponent<engine::Rigidbody>()->SetConstraints(engine::FreezeRotationX | engine::FreezeRotationZ);
    for (int i = 0; i < 150; ++i) engine.Step(0.02f);  // asleep
    for (int i = 0; i < 45; ++i) {
      coin->Rotate({0, 1, 0}, true);
      engine.Step(0.02f);
    }
    ASSERT_NEAR(coin->Rotation().EulerAngles().y, 45, 0.5f);
    k.wake(coin, holder);
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    EXPECT_NEAR(coin->Rotation().EulerAngles().y, 45, 0.5f);
  }
}

// Steps while every body sleeps leave moved static objects for later: a query, or a body that wakes,
// must still find them where they are now.
TEST(Physics, StaticObjectsMovedWhileAllSleepAreFoundLater) {
  engine::Engine engine;
  StaticBox("floor", {0, -0.5f, 0}, {4, 1, 4});
  engine::Node* sleeper = engine::Node::Create("sleeper");
  sleeper->SetPosition({0, 0.5f, 0});
  sleeper->AddComponent<engine::BoxCollider>();
  sleeper->AddComponent<engine::Rigidbody>();
  engine::Node* shelf = engine::Node::Create("shelf");
  shelf->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
  shelf->SetPosition({30, -0.5f, 0});
  for (int i = 0; i < 200; ++i) engine.Step(0.02f);  // the sleeper falls asleep
  for (int i = 0; i < 10; ++i) {
    shelf->SetPosition({10, -0.5f + 0.1f * i, 0});
    engine.Step(0.02f);
  }
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({10, 5, 0}, {0, -1, 0}), hit, 100));
  EXPECT_EQ(hit.collider->GetNode(), shelf);
  EXPECT_NEAR(hit.distance, 5 - 0.4f - 0.5f, 1e-3f);

  shelf->SetPosition({-10, 0, 0});
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  engine::Node* drop = engine::Node::Create("drop");
  drop->SetPosition({-10, 2, 0});
  drop->AddComponent<engine::SphereCollider>();
  drop->AddComponent<engine::Rigidbody>();
  for (int i = 0; i < 60; ++i) engine.Step(0.02f);
  EXPECT_NEAR(drop->Position().y, 1.0f, 0.05f) << "resting on the shelf";
  EXPECT_NEAR(sleeper->Position().y, 0.5f, 0.05f);
}

// A moved object without a body is not even placed while it is clearly far from every awake body;
// however it comes near one, the body must meet it.
TEST(Physics, CarriedCollidersMeetAwakeBodiesHoweverTheyCame) {
  struct Case {
    const char* what;
    std::function<void(engine::Node* rig, engine::Node* arm, engine::Node* stand)> change;
  };
  const Case cases[] = {
      {"its top object carries it over", [](engine::Node* rig, engine::Node*, engine::Node*) { rig->SetPosition({1, 0, 0}); }},
      {"the object between moves it", [](engine::Node*, engine::Node* arm, engine::Node*) { arm->SetLocalPosition({-20, 0, 0}); }},
      {"it is put under another object", [](engine::Node*, engine::Node* arm, engine::Node* stand) { arm->SetParent(stand, false); }},
      {"its top object is stretched", [](engine::Node* rig, engine::Node*, engine::Node*) { rig->SetLocalScale({20, 1, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine engine;
    engine::Node* ball = engine::Node::Create("ball");
    ball->SetPosition({0, 3, 0});
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    engine::Node* stand = engine::Node::Create("stand");
    stand->SetPosition({1, 0, 0});
    engine::Node* rig = engine::Node::Create("rig");
    rig->SetPosition({20, 0, 0});
    engine::Node* arm = engine::Node::Create("arm");
    arm->SetParent(rig, false);
    arm->SetLocalPosition({-1, 0, 0});
    arm->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
    // The rig keeps moving a little, far from the falling ball.
    for (int i = 0; i < 5; ++i) {
      rig->SetPosition({20.0f + 0.1f * i, 0, 0});
      engine.Step(0.02f);
    }
    rig->SetPosition({20, 0, 0});
    c.change(rig, arm, stand);
    for (int i = 0; i < 60; ++i) engine.Step(0.02f);
    EXPECT_NEAR(ball->Position().y, 1.0f, 0.05f) << "resting on the arm";
  }
}

}  // namespace


// A hazard zone with a kinematic body meets moving colliders without bodies (riders), both ways, on
// entering and on leaving; a kinematic body that is no trigger does not touch the floor it stands on.
TEST(Physics, KinematicZonesMeetMovingCollidersWithoutBodies) {
  engine::Engine engine;
  // A sleeping coin: every dynamic body at rest must not hide the zone's contacts.
  engine::Node* coin = engine::Node::Create("coin");
  coin->SetPosition({200, 0.5f, 0});
  coin->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  coin->AddComponent<engine::Rigidbody>();
  StaticBox("coin floor", {200, -0.5f, 0}, {4, 1, 4});
  engine::Node* zone = engine::Node::Create("zone");
  zone->SetPosition({0, 0, 0});
  auto* zoneBox = zone->AddComponent<engine::BoxCollider>();
  zoneBox->SetSize({4, 4, 4});
  zoneBox->SetIsTrigger(true);
  zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  Counter* zoneCount = zone->AddComponent<Counter>();
  engine::Node* rider = StaticBox("rider", {-20, 0, 0}, {1, 1, 1});
  Counter* riderCount = rider->AddComponent<Counter>();
  engine::Node* floorHost = engine::Node::Create("slab");
  floorHost->SetPosition({60, 0, 0});
  floorHost->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
  floorHost->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  Counter* slabCount = floorHost->AddComponent<Counter>();
  StaticBox("floor", {60, -0.9f, 0}, {10, 1, 10});
  for (int i = 0; i < 60; ++i) engine.Step(0.02f);  // the coin falls asleep
  for (int i = 0; i <= 40; ++i) {
    rider->SetPosition({-20.0f + i, 0, 0});
    engine.Step(0.02f);
  }
  EXPECT_EQ(zoneCount->enters, 1);
  EXPECT_EQ(riderCount->enters, 1);
  EXPECT_EQ(zoneCount->exits, 1);
  EXPECT_EQ(riderCount->exits, 1);
  // The zone moving onto a standing collider counts too.
  zone->SetPosition({0, 50, 0});
  rider->SetPosition({0, 50, 30});
  engine.Step(0.02f);
  for (int i = 0; i <= 30; ++i) {
    zone->SetPosition({0, 50, static_cast<float>(i)});
    engine.Step(0.02f);
  }
  EXPECT_EQ(riderCount->enters, 2);
  EXPECT_EQ(slabCount->hits, 0);
  EXPECT_EQ(slabCount->enters, 0);
}

// A kinematic zone and a collider that stay where they are go on touching step after step; the
// moment either side is placed where the shapes part (their bounds still overlapping) the contact
// ends, and coming back starts it again.
TEST(Physics, StillZonesKeepTheirContactsAndMovesEndThem) {
  struct Case {
    const char* name;
    bool moveZone;  // else the collider without a body moves
  };
  for (const Case& c : {Case{"collider moves", false}, Case{"zone moves", true}}) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    engine::Node* zone = TriggerZone();
    Counter* zoneCount = zone->AddComponent<Counter>();
    engine::Node* ball = engine::Node::Create("ball");
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    Counter* ballCount = ball->AddComponent<Counter>();
    // Inside the zone's corner, then just past it along the diagonal: 0.19 clear of the corner, with
    // both bounds still overlapping.
    const engine::Vector3 inside{1.5f, 1.5f, 1.5f}, past{2.4f, 2.4f, 2.4f};
    auto place = [&](engine::Vector3 ballAt) {
      if (c.moveZone) {
        zone->SetPosition(inside - ballAt);
        ball->SetPosition(inside);
      } else {
        ball->SetPosition(ballAt);
      }
    };
    place(inside);
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(zoneCount->enters, 1);
    EXPECT_EQ(ballCount->enters, 1);
    EXPECT_EQ(zoneCount->exits, 0);
    place(past);
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(zoneCount->exits, 1);
    EXPECT_EQ(ballCount->exits, 1);
    place(inside);
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(zoneCount->enters, 2);
    EXPECT_EQ(ballCount->enters, 2);
  }
}

// A kinematic body's velocity is its last step's move: none while it holds still, again after it
// stood still for a while and was moved or turned.
TEST(Physics, KinematicVelocityFollowsEveryMoveAfterRest) {
  engine::Engine engine;
  engine::Node* mover = engine::Node::Create("mover");
  mover->AddComponent<engine::BoxCollider>();
  auto* body = mover->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_NEAR(body->Velocity().Magnitude(), 0.0f, 1e-4f);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    mover->SetPosition({static_cast<float>(round), 0, 0});
    engine.Step(0.02f);
    EXPECT_NEAR(body->Velocity().x, 50.0f, 1e-2f);
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
    EXPECT_NEAR(body->Velocity().Magnitude(), 0.0f, 1e-4f);
  }
  mover->SetEulerAngles({0, 90, 0});
  engine.Step(0.02f);
  EXPECT_NEAR(body->AngularVelocity().y, engine::Mathf::Deg2Rad * 90 / 0.02f, 0.05f);
  engine.Step(0.02f);
  EXPECT_NEAR(body->AngularVelocity().Magnitude(), 0.0f, 1e-3f);
}

// With every body asleep and only trigger zones moving, a step leaves the sleepers alone; a kinematic
// body that pushes, or a sleeper set moving, brings the solver back: the sleeper is pushed, or slides
// on its floor without sinking through it.
TEST(Physics, SleepersStayUntilPushedOrSetMoving) {
  struct Case {
    const char* name;
    bool pusherIsTrigger;
    bool setMoving;
    bool moves;
  };
  for (const Case& c : {Case{"a trigger zone passes", true, false, false},
                        Case{"a kinematic body pushes", false, false, true},
                        Case{"set moving beside a zone", true, true, true}}) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    engine::Node* ball = engine::Node::Create("ball");
    ball->SetPosition({0, 0.5f, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    engine::Node* pusher = engine::Node::Create("pusher");
    pusher->SetPosition({-5, 0.5f, 0});
    auto* box = pusher->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 4});
    box->SetIsTrigger(c.pusherIsTrigger);
    pusher->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);  // the ball comes to rest and falls asleep
    const engine::Vector3 rest = ball->Position();
    if (c.setMoving) {
      body->SetVelocity({2, 0, 0});
      for (int i = 0; i < 50; ++i) engine.Step(0.02f);
    } else {
      for (int i = 0; i <= 50; ++i) {
        pusher->SetPosition({-5.0f + 0.2f * i, 0.5f, 0});
        engine.Step(0.02f);
      }
    }
    const engine::Vector3 now = ball->Position();
    EXPECT_EQ(now.x > rest.x + 0.5f, c.moves) << now.x;
    if (!c.moves) {
      EXPECT_EQ(now, rest);
    }
    EXPECT_GT(now.y, 0.3f) << "sank into the floor";
  }
}

// A collider destroyed while touching a zone and another put in its place at once: the zone sees the
// first leave and the second enter, though the same number of pairs touch in the same order.
TEST(Physics, AColliderReplacedInAZoneLeavesAndEnters) {
  engine::Engine engine;
  engine::Node* zone = TriggerZone();
  Counter* zoneCount = zone->AddComponent<Counter>();
  engine::Node* first = StaticBox("first", {0, 0, 0}, {1, 1, 1});
  first->AddComponent<Counter>();
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  ASSERT_EQ(zoneCount->enters, 1);
  engine.DestroyImmediate(first);
  engine::Node* second = StaticBox("second", {0, 0, 0}, {1, 1, 1});
  Counter* secondCount = second->AddComponent<Counter>();
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_EQ(zoneCount->enters, 2);
  EXPECT_EQ(secondCount->enters, 1);
  EXPECT_EQ(secondCount->exits, 0);
}

namespace {
// Writes each trigger entry it sees as "self>other" into one shared list.
struct EntryOrder : engine::Component, engine::CollisionHandler {
  std::vector<std::string>* seen = nullptr;
  void OnTriggerEnter(engine::Collider* other) override { seen->push_back(GetNode()->Name() + ">" + other->GetNode()->Name()); }
};
}  // namespace

// Contacts that begin in one step are reported in the order their colliders were registered, so a
// run replays alike whatever addresses its colliders got. Freed and reused slots put later colliders
// at lower addresses than earlier ones.
TEST(Physics, ContactsBegunTogetherAreReportedInRegistrationOrder) {
  engine::Engine engine;
  std::vector<std::string> seen;
  auto zone = [&](const std::string& name) {
    engine::Node* n = engine::Node::Create(name);
    n->SetPosition({0, 0, 0});
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 1, 4});
    box->SetIsTrigger(true);
    n->AddComponent<EntryOrder>()->seen = &seen;
    return n;
  };
  std::vector<engine::Node*> first;
  for (int i = 0; i < 8; ++i) first.push_back(zone("old" + std::to_string(i)));
  for (int i = 0; i < 8; i += 2) engine::DestroyImmediate(first[i]);
  std::vector<std::string> expected;
  for (int i = 1; i < 8; i += 2) expected.push_back("old" + std::to_string(i));
  for (int i = 0; i < 4; ++i) {
    zone("new" + std::to_string(i));
    expected.push_back("new" + std::to_string(i));
  }
  engine.Step(0.02f);
  EXPECT_TRUE(seen.empty());
  engine::Node* ball = engine::Node::Create("ball");
  ball->SetPosition({0, 3, 0});
  ball->AddComponent<engine::SphereCollider>();
  ball->AddComponent<engine::Rigidbody>();
  ball->AddComponent<EntryOrder>()->seen = &seen;
  for (int i = 0; i < 100 && seen.empty(); ++i) engine.Step(0.02f);
  std::vector<std::string> want;
  for (const std::string& z : expected) {
    want.push_back(z + ">ball");
    want.push_back("ball>" + z);
  }
  EXPECT_EQ(seen, want);
}
