// Vehicles under a rider: the factory's variants, the effect trails, the jet pack and the back box.
#include <gtest/gtest.h>

#include "VehicleTestWorld.h"
#include "data/TableEnums.h"
#include "delivery/Carrier.h"
#include "delivery/CarrierAnimator.h"
#include "platform/core/Log.h"

namespace {

// Looked up by path from the rider's root, the same box a carrier keeps as _originBag.
engine::Node* BackBox(engine::Node* rider) { return rider->Find(Carrier::kBackBoxPath); }

// Only these two are worn on the body, at the neck. The flycar kinds hang on the rider's root like
// the road vehicles.
bool IsJetPack(::Vehicle kind) { return kind == ::Vehicle::flymachine || kind == ::Vehicle::flymachineFX; }

}  // namespace

using VehicleCarrier = VehicleWorld;

// Runs the factory over the twelve kinds other than none, in pairs of plain and FX. Both of a pair
// carry trail renderers; what differs is whether these are switched on.
TEST_F(VehicleCarrier, EveryKindGetsItsVariantOffsetAndTrailSwitch) {
  struct Case {
    ::Vehicle kind;
    bool fx;
  };
  const Case cases[] = {{::Vehicle::bicycle, false},       {::Vehicle::bicycleFX, true},
                        {::Vehicle::superbicycle, false},  {::Vehicle::superbicycleFX, true},
                        {::Vehicle::motor, false},         {::Vehicle::motorFX, true},
                        {::Vehicle::supermotor, false},    {::Vehicle::supermotorFX, true},
                        {::Vehicle::flymachine, false},    {::Vehicle::flymachineFX, true},
                        {::Vehicle::flycar, false},        {::Vehicle::flycarFX, true}};
  // Spans the whole loop, so an error logged while building or destroying any of the twelve fails
  // the check at the end.
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.kind)));
    engine::Node* rider = MakeRider();
    auto carrier = CarrierFactory::Create(rider, c.kind);
    ASSERT_TRUE(carrier && carrier->gameObject);
    EXPECT_EQ(carrier->CarrierType, c.kind);
    EXPECT_EQ(carrier->NeedFx, c.fx);
    EXPECT_EQ(dynamic_cast<CarrierOnBody*>(carrier.get()) != nullptr, IsJetPack(c.kind));
    EXPECT_EQ(carrier->gameObject->LocalPosition(), CarrierAnimator::Instance()->PrefabOf(c.kind).Offset);
    // A jet pack hangs on the neck bone and so follows the body's animation; the others follow the
    // rider's root.
    EXPECT_EQ(carrier->gameObject->Parent(), IsJetPack(c.kind) ? rider->Find(Carrier::kNeckPath) : rider);
    EXPECT_EQ(carrier->Rider.Get(), rider);
    EXPECT_EQ(carrier->_originBag.Get(), BackBox(rider));
    EXPECT_TRUE(carrier->SelfAnimator) << "every vehicle template animates";

    ManTrail* trails = carrier->Trails();
    ASSERT_TRUE(trails);
    EXPECT_EQ(carrier->gameObject->GetComponents<ManTrail>().size(), 1u);
    // With empty lists the loop over the renderers would check nothing and pass.
    ASSERT_FALSE(trails->TagAddList.empty());
    ASSERT_FALSE(trails->TagAlphaList.empty());
    for (auto* list : {&trails->TagAddList, &trails->TagAlphaList})
      for (auto& r : *list) EXPECT_EQ(r->Enabled(), c.fx);
    engine::DestroyImmediate(rider);
  }
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(VehicleCarrier, OnFootIsAnEmptyObjectThatIgnoresTheAnimationCalls) {
  engine::Node* rider = MakeRider();
  engine::LogCapture log;
  auto carrier = CarrierFactory::Create(rider, ::Vehicle::none);
  ASSERT_TRUE(dynamic_cast<OnFoot*>(carrier.get()));
  EXPECT_EQ(carrier->gameObject->Name(), "none");
  EXPECT_EQ(carrier->gameObject->Parent(), rider);
  EXPECT_FALSE(carrier->SelfAnimator);
  carrier->Running(true);
  // Stepped by hand without the engine: on foot the routine has to come to an end by itself, or
  // this loop would not finish.
  engine::Routine take = carrier->TakePack();
  while (take.MoveNext()) {
  }
  // Counts all lines, not only errors, so a mere warning about the absent animator fails too.
  EXPECT_EQ(log.Lines().size(), 0u);
  carrier->Dispose();
  // A frame passes before the lookup, so the object need not be gone the moment Dispose returns.
  Run(0.02f);
  EXPECT_EQ(rider->Find("none"), nullptr);
}

TEST_F(VehicleCarrier, ARideUsesTheRiderQualityAndPassesRunningOnlyWhileItCanRun) {
  engine::Node* rider = MakeRider(::Quality::Rare);
  auto carrier = CarrierFactory::Create(rider, ::Vehicle::motor);
  EXPECT_EQ(carrier->_manQuality, ::Quality::Rare);
  engine::Animator* a = carrier->SelfAnimator.Get();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->CullingMode(), engine::AnimatorCullingMode::CullCompletely);
  carrier->Running(true);
  EXPECT_TRUE(a->GetBool("running"));
  // The flag is still true from the call before, so reading false afterwards shows that a blocked
  // Running(true) writes false and does not just leave the animator as it was.
  carrier->CanRunning = false;
  carrier->Running(true);
  EXPECT_FALSE(a->GetBool("running"));
  carrier->Running(false);
  engine.Step(0.02f);
  // The rider component hosts the coroutine of the throw, so it is switched on before starting it.
  rider->GetComponent<DeliveryRider>()->SetEnabled(true);
  engine::Coroutine c = rider->GetComponent<DeliveryRider>()->StartCoroutine(carrier->ThrowPack());
  engine.Step(0.02f);
  EXPECT_EQ(a->CurrentStateName(), "Throw");
}

TEST_F(VehicleCarrier, JetPackHidesTheBoxWhileWornAndShowsIt02SecondsAfterTheChange) {
  engine::Node* rider = MakeRider();
  engine::Node* box = BackBox(rider);
  ASSERT_TRUE(box);
  auto pack = CarrierFactory::Create(rider, ::Vehicle::flymachine);
  // The box is hidden by a scale of zero, not by switching its node off, so code that asks whether
  // it is active gets no hint of this.
  EXPECT_EQ(box->LocalScale(), engine::Vector3::Zero());
  Run(1.0f);
  EXPECT_EQ(box->LocalScale(), engine::Vector3::Zero()) << "hidden for as long as the pack is worn";

  // A reference of its own, so that the check after Dispose looks at the node and not at what the
  // carrier still holds.
  engine::Ref<engine::Node> packObject = pack->gameObject;
  pack->Dispose();
  EXPECT_FALSE(packObject) << "the pack goes at once";
  // The new vehicle is put on while the delay of the old pack is still running. Neither cuts the
  // other short: the box stays hidden at 0.1 s and is back at 0.24 s.
  auto car = CarrierFactory::Create(rider, ::Vehicle::flycar);
  EXPECT_EQ(box->LocalScale(), engine::Vector3::Zero());
  Run(0.1f);
  EXPECT_EQ(box->LocalScale(), engine::Vector3::Zero()) << "not before 0.2 s";
  Run(0.14f);
  EXPECT_EQ(box->LocalScale(), engine::Vector3::One());
  EXPECT_EQ(car->gameObject->Parent(), rider);
}

// Taking off the first pack leaves a pending order to show the box after 0.2 s. The second pack is
// put on before that, and 0.5 s later the box must still be hidden. Taking off the second one then
// brings it back, so the first order being dropped does not block later ones.
TEST_F(VehicleCarrier, AJetPackPutOnAgainKeepsTheBoxHidden) {
  engine::Node* rider = MakeRider();
  engine::Node* box = BackBox(rider);
  auto pack = CarrierFactory::Create(rider, ::Vehicle::flymachine);
  pack->Dispose();
  auto fxPack = CarrierFactory::Create(rider, ::Vehicle::flymachineFX);
  Run(0.5f);
  EXPECT_EQ(box->LocalScale(), engine::Vector3::Zero());
  fxPack->Dispose();
  Run(0.5f);
  EXPECT_EQ(box->LocalScale(), engine::Vector3::One());
}

TEST_F(VehicleCarrier, ABoxDestroyedBeforeTheDelayIsLeftAlone) {
  engine::Node* rider = MakeRider();
  auto pack = CarrierFactory::Create(rider, ::Vehicle::flymachine);
  pack->Dispose();
  // The rider goes with its box while the delay is still pending. When the 0.2 s are over, the
  // delayed step has to notice that its box is gone.
  engine::DestroyImmediate(rider);
  engine::LogCapture log;
  Run(0.5f);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(VehicleCarrier, ARebuiltVehicleReplacesItsTrailColouring) {
  engine::Node* rider = MakeRider();
  auto first = CarrierFactory::Create(rider, ::Vehicle::motorFX);
  engine::Node* vehicle = first->gameObject.Get();
  engine::Ref<ManTrail> old = first->Trails();
  // Built straight on the existing vehicle node instead of through the factory. The old ManTrail
  // has to go at once, or two of them would work on the same renderers.
  Carrier again(vehicle, ::Vehicle::motorFX);
  EXPECT_FALSE(old);
  EXPECT_EQ(vehicle->GetComponents<ManTrail>().size(), 1u);
  EXPECT_EQ(again.Trails(), vehicle->GetComponent<ManTrail>());
}
