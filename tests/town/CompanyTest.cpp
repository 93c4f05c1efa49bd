// The headquarters' exterior models drive their animators: the shown model's "Play" flag follows the
// call, and the upgrade effect fires "Play" on the first animator shown and plays the first effect.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "headquarters/Company.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/components/Renderers.h"
#include "tests/town/TownFixture.h"

namespace {

// No transition reads the bool, so this animator stays in Idle and the tests look at the flag
// itself.
const char* kFlagController = R"({"name": "Exterior", "defaultState": "Idle",
  "parameters": [{"name": "Play", "type": "bool"}],
  "states": [{"name": "Idle", "clip": "idle", "length": 1.0, "loop": true}]})";
// The transition from Any turns a fired trigger into something a test can see: the animator leaves
// Idle for Up.
const char* kTriggerController = R"({"name": "Upgrade", "defaultState": "Idle",
  "parameters": [{"name": "Play", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "idle", "length": 1.0, "loop": true},
             {"name": "Up", "clip": "up", "length": 1.0, "loop": true}],
  "transitions": [{"from": "Any", "to": "Up", "conditions": [{"parameter": "Play"}]}]})";

// Builds the headquarters node with four exterior models but no Company yet. Each test puts
// animators on the models it needs first and adds Company afterwards, so the component finds a
// finished hierarchy.
class CompanyModelTest : public TownTest {
protected:
  void SetUp() override {
    TownTest::SetUp();
    hqNode = engine::Node::Create("公司");
    // The index equals the number in the model's name, so models[0] stays null and must not be
    // used.
    for (int d = 1; d <= 4; ++d) {
      models[d] = engine::Node::Create("外观" + std::to_string(d));
      models[d]->SetParent(hqNode, false);
    }
  }
  engine::Animator* AnimatorOn(engine::Node* n, const char* doc) {
    auto* a = n->AddComponent<engine::Animator>();
    a->SetController(engine::AnimatorController::Parse(nlohmann::json::parse(doc), "x"));
    return a;
  }
  engine::Node* hqNode = nullptr;
  engine::Node* models[5] = {};
};

TEST_F(CompanyModelTest, ShownModelTakesThePlayFlagOthersAreLeftAlone) {
  engine::Animator* a2 = AnimatorOn(models[2], kFlagController);
  engine::Animator* a3 = AnimatorOn(models[3], kFlagController);
  Company* hq = hqNode->AddComponent<Company>();
  hq->SetBuildingModel(2, true);
  EXPECT_TRUE(a2->GetBool("Play"));
  EXPECT_FALSE(a3->GetBool("Play"));
  // Model 2 still has its flag set here, so this call shows both that false leaves model 3 unset
  // and that the switch does not reset the model shown before.
  hq->SetBuildingModel(3, false);
  EXPECT_FALSE(a3->GetBool("Play"));
  EXPECT_TRUE(a2->GetBool("Play")) << "a hidden model keeps its flag";
  hq->SetBuildingModel(3, true);
  EXPECT_TRUE(a3->GetBool("Play"));
}

TEST_F(CompanyModelTest, UpgradeEffectFiresTheFirstShownAnimatorAndPlaysTheFirstEffect) {
  // Model 1 comes before model 2 and has the same controller, so an effect that took the first
  // animator without asking whether it is shown would fail here.
  engine::Animator* hidden = AnimatorOn(models[1], kTriggerController);
  engine::Animator* shown = AnimatorOn(models[2], kTriggerController);
  auto* fx = engine::Node::Create("fx");
  fx->SetParent(models[2], false);
  engine::ParticleSystem* particles = fx->AddComponent<engine::ParticleSystem>();
  Company* hq = hqNode->AddComponent<Company>();
  // Passing false keeps this call from setting Play, so reaching Up below can only come from
  // UpgradeEffect.
  hq->SetBuildingModel(2, false);
  hq->UpgradeEffect();
  // The trigger is acted on when the animator updates, so a frame has to pass before the state is
  // checked.
  engine.Step(0.02f);
  EXPECT_TRUE(shown->IsInState("Up"));
  EXPECT_FALSE(hidden->IsInState("Up"));
  EXPECT_EQ(particles->PlayCount(), 1);
}

}  // namespace
