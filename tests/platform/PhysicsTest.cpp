// Bullet world: raycasts pick the nearest collider, bodies fall under gravity, triggers report to both sides.
#include <gtest/gtest.h>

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

}  // namespace
