// What the town hazards do to riders: the broken road's shake, the tornado's fling and the
// deceleration zones, reached through the physics contacts of the rider's tagged collider.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "delivery/CarrierAnimator.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/RiderTestWorld.h"
#include "incidents/BrokenRoadBuffer.h"
#include "incidents/ColliderHandler.h"
#include "incidents/DecelerationBuff.h"
#include "incidents/SpeedDebuffer.h"
#include "incidents/TornadoBuffer.h"
#include "incidents/TornadoManager.h"
#include "platform/physics/Rigidbody.h"

namespace {

class RiderHazards : public RiderWorld {
protected:
  // A rider standing still at `at`, its collider tagged as the template tags it, its state
  // routines stopped so that only the hazards move it.
  DeliveryRider* StandingRider(engine::Vector3 at, Vehicle kind = Vehicle::none) {
    DeliveryRider* r = MakeRider("骑手A", Quality::Normal, 1, at);
    r->collider->GetNode()->SetTag("DelvieryCollider");
    Step();
    r->StopAllCoroutines();
    r->agent->ResetPath();
    if (kind != Vehicle::none) r->SetCarrierType(kind);
    r->GetNode()->SetPosition(at);
    Step();
    return r;
  }
  // A trigger zone as the scenes place them: a box trigger with a kinematic body.
  engine::Node* Zone(const std::string& tag, engine::Vector3 at, engine::Vector3 size) {
    engine::Node* n = Make("zone");
    n->SetTag(tag);
    n->SetPosition(at);
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    n->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return n;
  }
  static engine::Vector3 Offset(engine::Node* n, const std::vector<engine::Vector3>& rest) {
    engine::Vector3 most;
    for (std::size_t i = 0; i < n->Children().size() && i < rest.size(); ++i) {
      engine::Vector3 d = n->Children()[i]->LocalPosition() - rest[i];
      most = {std::max(most.x, std::abs(d.x)), std::max(most.y, std::abs(d.y)), std::max(most.z, std::abs(d.z))};
    }
    return most;
  }
  static std::vector<engine::Vector3> Places(engine::Node* n) {
    std::vector<engine::Vector3> out;
    for (engine::Node* c : n->Children()) out.push_back(c->LocalPosition());
    return out;
  }
  void SetAgent(DeliveryRider* r, bool on) { r->agent->SetEnabled(on); }
};

TEST_F(RiderHazards, BrokenRoadShakesOnlyWhileRunningAndPutsTheChildrenBack) {
  DeliveryRider* r = StandingRider({-30, 0, 0});
  engine::Node* self = r->GetNode();
  Zone("RoadCollider", {0, 0, 0}, {20, 4, 10});
  const std::vector<engine::Vector3> rest = Places(self);
  SetAgent(r, false);  // standing: the body idles
  self->SetPosition({0, 0, 0});
  RunFor(0.5f);
  BrokenRoadBuffer* shake = self->GetComponent<BrokenRoadBuffer>();
  ASSERT_TRUE(shake);
  EXPECT_EQ(shake->tweens.size(), self->Children().size());
  EXPECT_FALSE(BrokenRoadBuffer::IsRunningClip(r->AnimationName())) << r->AnimationName();
  EXPECT_EQ(Offset(self, rest), engine::Vector3::Zero());

  SetAgent(r, true);  // the rider runs again: its body plays the run clip
  RunFor(0.5f);
  EXPECT_TRUE(BrokenRoadBuffer::IsRunningClip(r->AnimationName())) << r->AnimationName();
  engine::Vector3 off = Offset(self, rest);
  EXPECT_GT(off.x + off.y, 0.01f);
  EXPECT_EQ(off.z, 0);
  RunFor(1.0f);  // endless: still shaking after many 0.2 s plays
  EXPECT_TRUE(self->GetComponent<BrokenRoadBuffer>());

  self->SetPosition({-30, 0, 0});  // leaves the zone
  RunFor(0.2f);
  EXPECT_FALSE(self->GetComponent<BrokenRoadBuffer>());
  EXPECT_EQ(Offset(self, rest), engine::Vector3::Zero());
}

TEST_F(RiderHazards, FlyingVehiclesCrossBrokenRoadsUnshaken) {
  struct Case {
    Vehicle kind;
    bool shaken;
  };
  for (Case c : {Case{Vehicle::flymachine, false}, Case{Vehicle::flymachineFX, false}, Case{Vehicle::flycar, false},
                 Case{Vehicle::flycarFX, false}, Case{Vehicle::motor, true}, Case{Vehicle::bicycleFX, true}}) {
    DeliveryRider* r = StandingRider({-30, 0, 0}, c.kind);
    engine::Node* zone = Zone("RoadCollider", {0, 0, 0}, {20, 4, 10});
    r->GetNode()->SetPosition({0, 0, 0});
    RunFor(0.2f);
    EXPECT_EQ(r->GetComponent<BrokenRoadBuffer>() != nullptr, c.shaken) << static_cast<int>(c.kind);
    engine::DestroyImmediate(r->GetNode());
    engine::DestroyImmediate(zone);
    Step();
  }
}

TEST_F(RiderHazards, ASecondBrokenRoadEffectRemovesItselfAndTheMarkerGoes) {
  DeliveryRider* r = StandingRider({0, 0, 0});
  engine::Node* self = r->GetNode();
  self->AddComponent<BrokenRoadBuffer>();
  self->AddComponent<BrokenRoadBuffer>();
  Step();
  Step();
  EXPECT_EQ(self->GetComponents<BrokenRoadBuffer>().size(), 1u);
  // The slow-down marker keeps no life: the countdown takes it at its first frame.
  EXPECT_FALSE(self->GetComponent<SpeedDebuffer>());
  EXPECT_EQ(self->GetComponent<BrokenRoadBuffer>()->tweens.size(), self->Children().size());
}

class Fling : public RiderHazards {
protected:
  // Landing points under "FallDownTree" at the given places, and the spawner that reads them.
  TornadoManager* Landings(const std::vector<engine::Vector3>& points) {
    engine::Node* tree = Make("FallDownTree");
    for (engine::Vector3 p : points) Make("落点", tree)->SetPosition(p);
    // The level's spawner may have been made with the headquarters, before these points existed.
    TornadoManager* m = TornadoManager::Instance();
    m->FallDowns.clear();
    for (engine::Node* c : tree->Children()) m->FallDowns.emplace_back(c);
    return m;
  }
};

TEST_F(Fling, TornadoFlingsTheRiderAndGivesEverythingBackAtTheLanding) {
  TornadoManager* manager = Landings({{100, 0, 0}});
  DeliveryRider* r = StandingRider({0, 0, 0}, Vehicle::motor);
  engine::Node* self = r->GetNode();
  r->agent->SetDestination({-10, 0, 5});
  engine::Animator* body = r->OnCarrierAnimator->_manAnimator.Get();
  engine::Animator* vehicle = r->Carrier->SelfAnimator.Get();
  ASSERT_TRUE(body && vehicle);
  const engine::ControllerPtr bodyCtl = body->Controller(), vehicleCtl = vehicle->Controller();
  Zone("Tornado", {0, 0, 0}, {4, 8, 4});
  RunFor(0.3f);
  TornadoBuffer* fling = self->GetComponent<TornadoBuffer>();
  ASSERT_TRUE(fling);
  EXPECT_FALSE(r->agent->Enabled());
  EXPECT_NE(body->Controller(), bodyCtl);
  EXPECT_EQ(vehicle->Controller(), CarrierAnimator::Instance()->CarrierInTornadoAnimators.at(Vehicle::motor));
  EXPECT_NEAR(fling->duration, 5.0f, 0.15f);  // about 100 units at 20 a second
  RunFor(1.0f);
  EXPECT_GT(self->Position().y, 1.0f);  // in the air
  EXPECT_FALSE(r->agent->Enabled());
  manager->AddTornadoBufferTo(self);    // caught again in flight: nothing more
  EXPECT_EQ(self->GetComponents<TornadoBuffer>().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return !self->GetComponent<TornadoBuffer>(); }, 6));
  EXPECT_NEAR(engine::Vector3::Distance(self->Position(), {100, 0, 0}), 0, 0.5f);
  EXPECT_TRUE(r->agent->Enabled());
  EXPECT_EQ(body->Controller(), bodyCtl);
  EXPECT_EQ(vehicle->Controller(), vehicleCtl);
  // It goes on from where it landed to where it was going.
  EXPECT_TRUE(r->agent->HasPath());
  EXPECT_NEAR(engine::Vector3::Distance(r->agent->Destination(), {-10, 0, 5}), 0, 0.01f);
}

TEST_F(Fling, NoLandingPointFarEnoughOrAnAgentOffFlingsNobody) {
  Landings({{30, 0, 0}, {-39, 0, 0}});  // none more than 40 away
  DeliveryRider* r = StandingRider({0, 0, 0});
  engine::Node* self = r->GetNode();
  const engine::ControllerPtr bodyCtl = r->OnCarrierAnimator->_manAnimator->Controller();
  TornadoManager::Instance()->AddTornadoBufferTo(self);
  RunFor(0.2f);
  EXPECT_FALSE(self->GetComponent<TornadoBuffer>());
  EXPECT_TRUE(r->agent->Enabled());
  EXPECT_EQ(r->OnCarrierAnimator->_manAnimator->Controller(), bodyCtl);
  EXPECT_EQ(self->Position(), engine::Vector3::Zero());

  SetAgent(r, false);  // resting in the headquarters
  Make("远点", engine.Find("FallDownTree"))->SetPosition({500, 0, 0});
  TornadoManager::Instance()->FallDowns.emplace_back(engine.Find("FallDownTree")->Children().back());
  TornadoManager::Instance()->AddTornadoBufferTo(self);
  RunFor(0.2f);
  EXPECT_FALSE(self->GetComponent<TornadoBuffer>());
  EXPECT_FALSE(r->agent->Enabled());
  EXPECT_EQ(self->Position(), engine::Vector3::Zero());
}

TEST_F(Fling, LandingPointsFartherThanTheDistanceOnly) {
  TornadoManager* m = Landings({{10, 0, 0}, {50, 0, 0}, {0, 0, 80}});
  std::map<std::string, int> seen;
  for (int i = 0; i < 200; ++i) {
    engine::Node* p = m->QueryPoint({0, 0, 0}, 40);
    ASSERT_TRUE(p);
    seen[std::to_string(static_cast<int>(p->Position().x + p->Position().z))]++;
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.count("10"), 0u);
  EXPECT_FALSE(m->QueryPoint({0, 0, 0}, 80));  // strictly farther
}

TEST_F(RiderHazards, DecelerationZonesSlowOnlyFastRiders) {
  struct Case {
    float before, inside;
  };
  for (Case c : {Case{60, 35}, Case{50, 35}, Case{49.5f, 49.5f}}) {
    DeliveryRider* r = StandingRider({-30, 0, 0});
    engine::Node* zone = Zone("Untagged", {0, 0, 0}, {10, 4, 10});
    zone->AddComponent<DecelerationBuff>();
    r->agent->SetSpeed(c.before);
    r->GetNode()->SetPosition({0, 0, 0});
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(r->agent->Speed(), c.inside) << c.before;
    r->GetNode()->SetPosition({-30, 0, 0});
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(r->agent->Speed(), r->Speed()) << c.before;
    engine::DestroyImmediate(r->GetNode());
    engine::DestroyImmediate(zone);
    Step();
  }
}

}  // namespace
