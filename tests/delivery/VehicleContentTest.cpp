// The rider's content: the rider template with the paths the rider code walks, every vehicle
// template and controller of the vehicle table, and every material their renderers name.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "VehicleTestWorld.h"
#include "delivery/CarrierAnimator.h"
#include "delivery/Carrier.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/RiderAppearance.h"
#include "platform/components/Collider.h"
#include "platform/components/Renderers.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {

// Calls fn on n before going down into its children, so a parent is handled before its subtree. n
// must not be null, and fn must leave the node alive, because its child list is read after the
// call.
void ForEachNode(engine::Node* n, const std::function<void(engine::Node*)>& fn) {
  fn(n);
  for (engine::Node* c : n->Children()) ForEachNode(c, fn);
}

// Every material a renderer below n names must be a material file.
void ExpectMaterialsExist(engine::Node* n) {
  // The same material is checked again for each renderer that names it, so a failure message
  // points at every node that is affected.
  ForEachNode(n, [](engine::Node* node) {
    for (auto* r : node->GetComponents<engine::Renderer>()) {
      // A plain renderer has one material name. A skinned one has a list with a name per slot, and
      // that list replaces the single name so that a missing material in a later slot is caught as
      // well.
      std::vector<std::string> names{r->Material()};
      if (auto* skin = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) names = skin->Materials();
      for (const std::string& m : names)
        EXPECT_TRUE(engine::Assets::Global().Exists(m, engine::AssetType::Material)) << node->Name() << ": " << m;
    }
  });
}

// A null controller, a controller without an effective graph and an unknown name all give false
// instead of a crash. The type has to match too: a "running" that exists as a Trigger does not
// pass for a Bool.
bool HasParameter(const engine::ControllerPtr& c, const std::string& name, engine::AnimatorParameterType type) {
  const engine::AnimatorController* g = c ? c->Effective() : nullptr;
  if (!g) return false;
  int i = g->FindParameter(name);
  return i >= 0 && g->Parameters()[i].type == type;
}

}  // namespace

using VehicleContent = VehicleWorld;

TEST_F(VehicleContent, RiderTemplateHoldsWhatTheRiderCodeLooksFor) {
  // Opened before the rider is made, so that errors logged while the template loads count in the
  // check at the end.
  engine::LogCapture log;
  engine::Node* rider = MakeRider();
  ASSERT_TRUE(rider);
  EXPECT_TRUE(rider->GetComponent<DeliveryRider>());
  EXPECT_TRUE(rider->GetComponent<engine::NavMeshAgent>());
  // The root itself must carry no collider, while the search through the children must find one on
  // a direct child of the root. That child must also be a node other than the model S_Waimaiyuan.
  EXPECT_FALSE(rider->GetComponent<engine::Collider>());
  engine::Collider* collider = rider->GetComponentInChildren<engine::Collider>();
  ASSERT_TRUE(collider);
  EXPECT_EQ(collider->GetNode()->Parent(), rider);
  EXPECT_NE(collider->GetNode()->Name(), "S_Waimaiyuan");

  for (const char* path : {RiderBones::kModel, RiderBones::kRiderNeck, RiderBones::kRiderHead, RiderBones::kBodyTrail,
                           RiderBones::kHatTrail, Carrier::kBackBoxPath})
    EXPECT_TRUE(rider->Find(path)) << path;
  // Each trail path needs at least one trail renderer with "Add" in its node name and one with
  // "Alpha". The comparison yields 0 or 1, so the sums count matching nodes.
  for (const char* trail : {RiderBones::kBodyTrail, RiderBones::kHatTrail}) {
    int add = 0, alpha = 0;
    for (auto* r : rider->Find(trail)->GetComponentsInChildren<engine::TrailRenderer>()) {
      add += r->GetNode()->Name().find("Add") != std::string::npos;
      alpha += r->GetNode()->Name().find("Alpha") != std::string::npos;
    }
    EXPECT_GT(add, 0) << trail;
    EXPECT_GT(alpha, 0) << trail;
  }
  // Slots count from 0, so a material in slot 3 needs a list of at least four.
  auto* body = rider->Find("S_Waimaiyuan/Waimaiyuan")->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(body);
  EXPECT_GE(body->Materials().size(), 4u) << "the outfit colour goes in slots 2 and 3";
  ExpectMaterialsExist(rider);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(VehicleContent, EveryVehicleAndControllerOfTheTableLoadsWithItsParameters) {
  engine::LogCapture log;
  CarrierAnimator& table = *CarrierAnimator::Instance();
  using P = engine::AnimatorParameterType;
  // The ASSERT inside this lambda returns from the lambda only: a null controller skips its own
  // parameter checks, and the test goes on with the next controller.
  auto expectDriven = [&](const engine::ControllerPtr& c, const std::string& what) {
    ASSERT_TRUE(c) << what;
    EXPECT_TRUE(HasParameter(c, "running", P::Bool)) << what;
    EXPECT_TRUE(HasParameter(c, "take", P::Trigger)) << what;
    EXPECT_TRUE(HasParameter(c, "throw", P::Trigger)) << what;
  };
  // One controller serves the man in the tornado whatever he rides, so it is checked once, outside
  // the loop.
  expectDriven(table.HumanInTornado, "man in tornado");
  // Without a vehicle there is nothing to animate in the tornado, so the kind none must have no
  // entry. The loop below leaves that kind before it looks into this map.
  EXPECT_EQ(table.CarrierInTornadoAnimators.count(::Vehicle::none), 0u);
  EXPECT_EQ(table.Prefabs.size(), 13u);
  for (const auto& [kind, row] : table.Prefabs) {
    const std::string what(EnumName(kind));
    SCOPED_TRACE(what);
    // at() throws for a missing kind, so a table row without a body controller fails the test
    // instead of adding an empty entry as operator[] would.
    expectDriven(table.HumanAnimators.at(kind), "body");
    // The kind without a vehicle has an empty path and no carrier to build. Its body controller
    // needs two more parameters, and the first letter picks the expected type: "Vehicle" must be
    // an Int, "IsIdle" a Bool.
    if (kind == ::Vehicle::none) {
      EXPECT_TRUE(row.Path.empty());
      for (const char* p : {"Vehicle", "IsIdle"}) EXPECT_TRUE(HasParameter(table.HumanAnimators.at(kind), p, p[0] == 'V' ? P::Int : P::Bool));
      continue;
    }
    expectDriven(table.CarrierInTornadoAnimators.at(kind), "vehicle in tornado");
    ASSERT_TRUE(row.PrefabObject()) << row.Path;
    // Each kind gets a rider of its own, destroyed at the end of the round, so no carrier is built
    // on a rider that already holds the previous one.
    engine::Node* rider = MakeRider();
    auto carrier = CarrierFactory::Create(rider, kind);
    expectDriven(carrier->SelfAnimator->Controller(), "vehicle");
    ExpectMaterialsExist(carrier->gameObject.Get());
    engine::DestroyImmediate(rider);
  }
  // These models are named by constants and not by the vehicle table, so the loop above does not
  // reach them. They are instantiated because the material check walks live nodes.
  for (const char* model : {LegendRiderImpl::kMaleStarModel, LegendRiderImpl::kFemaleStarModel, LegendRiderImpl::kBoxModel,
                            LegendRiderImpl::kTrailEffect}) {
    auto tpl = ResLoadManager::Instance()->GetPrefab(model);
    ASSERT_TRUE(tpl) << model;
    engine::Node* made = loader->Instantiate(*tpl);
    ExpectMaterialsExist(made);
  }
  // Covers the whole run, so an error logged while any template or controller above was loading
  // fails the test even if the object itself came out usable.
  EXPECT_EQ(log.ErrorCount(), 0u);
}

// The waits are constants in the code and the lengths belong to the clips, so a change to one
// without the other shows up here, for each body controller of the table.
TEST_F(VehicleContent, TakeAndThrowClipsLastAsLongAsTheirWaits) {
  for (const auto& [kind, controller] : CarrierAnimator::Instance()->HumanAnimators) {
    SCOPED_TRACE(std::string(EnumName(kind)));
    const engine::AnimatorController* g = controller->Effective();
    ASSERT_TRUE(g);
    // FindState gives a negative index for an unknown state, so both states must be confirmed
    // before the results index States() below.
    ASSERT_GE(g->FindState("Take"), 0);
    ASSERT_GE(g->FindState("Throw"), 0);
    EXPECT_FLOAT_EQ(g->States()[g->FindState("Take")].clip->length, DeliveryAnimator::kTakeSeconds);
    EXPECT_FLOAT_EQ(g->States()[g->FindState("Throw")].clip->length, DeliveryAnimator::kThrowSeconds);
  }
}
