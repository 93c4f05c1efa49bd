// The body animation driver and the clip helpers: take and throw timings, clip lookups by name,
// override controllers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "VehicleTestWorld.h"
#include "delivery/AnimationClipOverrides.h"
#include "delivery/AnimatorStateMotion.h"
#include "delivery/CarrierAnimator.h"
#include "delivery/DeliveryAnimator.h"
#include "delivery/ManAnim.h"
#include "delivery/RiderButtonClicker.h"
#include "delivery/TestFlyMan.h"
#include "platform/tween/TweenRunner.h"
#include "delivery/SetupAnimatorOverrideController.h"
#include "platform/core/Log.h"

namespace {

// The default length of 1 suits tests that compare clips by name or by pointer; a caller that
// needs two clips to differ in length passes its own.
engine::ClipPtr Clip(const std::string& name, float length = 1) {
  auto c = std::make_shared<engine::AnimationClip>();
  c->name = name;
  c->length = length;
  return c;
}

// A plain controller whose states play the named clips, in order.
engine::ControllerPtr Plain(std::vector<std::string> clips) {
  // States are called S0, S1 and so on, so a state name can't be mistaken for a clip name when a
  // test looks a clip up. Names may repeat: {"MotorRun", "MotorIdle", "Idle", "MotorRun"} makes S0
  // to S3, with S0 and S3 both playing "MotorRun".
  nlohmann::json states = nlohmann::json::array();
  for (std::size_t i = 0; i < clips.size(); ++i)
    states.push_back({{"name", "S" + std::to_string(i)}, {"clip", clips[i]}, {"length", 1.0}, {"loop", true}});
  nlohmann::json doc = nlohmann::json::object();
  doc["states"] = states;
  // With an empty parameter list there is no "running" or "Vehicle" to set, so the tests that read
  // parameters use the game's own controllers instead of this one.
  doc["parameters"] = nlohmann::json::array();
  return engine::AnimatorController::Parse(doc, "plain");
}

const char* kOnFoot = "ManAnimCtl";

}  // namespace

using AnimationDriver = VehicleWorld;

// One animator pointer is held through the whole test, so a vehicle change has to swap the
// controller on the same component; replacing the component would break the checks in the loop.
TEST_F(AnimationDriver, BodyStartsOnFootAndSwitchesControllerWithTheVehicle) {
  engine::Node* body = engine.CreateNode("S_Waimaiyuan");
  auto* driver = body->AddComponent<DeliveryAnimator>();
  engine::Animator* a = driver->_manAnimator.Get();
  ASSERT_TRUE(a);
  EXPECT_EQ(a, body->GetComponent<engine::Animator>());
  ASSERT_TRUE(a->Controller());
  EXPECT_EQ(a->Controller()->Name(), kOnFoot);
  EXPECT_EQ(a->CullingMode(), engine::AnimatorCullingMode::CullCompletely);
  // The row for none comes last on purpose: the body then arrives from a flying car, which proves
  // the way back to the on-foot controller and not just the state it started in.
  const std::pair<::Vehicle, const char*> cases[] = {{::Vehicle::bicycleFX, "OnSkateAnimCtl"},
                                                     {::Vehicle::superbicycle, "OnBicycleAnimator"},
                                                     {::Vehicle::supermotorFX, "OnMotorAnimCtl"},
                                                     {::Vehicle::flymachine, "OnFlyMachineAnimCtl"},
                                                     {::Vehicle::flycarFX, "OnFlyCarAnimator"},
                                                     {::Vehicle::none, kOnFoot}};
  for (auto [kind, controller] : cases) {
    driver->SetCarrier(kind);
    EXPECT_EQ(driver->Carrier(), kind);
    EXPECT_EQ(a->Controller()->Name(), controller);
  }
}

// Both coroutines are held to the same contract: CanRunning drops as soon as the coroutine is
// started, Running(true) has no effect until the take or throw is over, and afterwards it works
// again.
TEST_F(AnimationDriver, TakeAndThrowKeepRunningFalseForTheirWholeLength) {
  struct Case {
    const char* what;
    float seconds;
    const char* state;
  };
  for (Case c : {Case{"take", DeliveryAnimator::kTakeSeconds, "Take"}, Case{"throw", DeliveryAnimator::kThrowSeconds, "Throw"}}) {
    SCOPED_TRACE(c.what);
    engine::Node* body = engine.CreateNode("S_Waimaiyuan");
    auto* driver = body->AddComponent<DeliveryAnimator>();
    engine::Animator* a = driver->_manAnimator.Get();
    // The flag is raised first so that the coroutine has something to clear; starting from false,
    // the checks in the loop would pass even if it left the flag alone.
    driver->Running(true);
    EXPECT_TRUE(a->GetBool("running"));
    driver->StartCoroutine(std::string(c.what) == "take" ? driver->TakePack() : driver->ThrowPack());
    // No frame has been stepped yet, so this holds only if the part of the coroutine before its
    // first wait runs inside StartCoroutine.
    EXPECT_FALSE(driver->CanRunning);
    const float dt = 0.02f;
    // The throw case starts after the take case has already moved the game clock, so elapsed time
    // is measured from here and not from zero.
    const float start = engine.GameTime();
    bool sawState = false;
    // The rider passes "running" every frame while its agent is enabled.
    while (engine.GameTime() - start < c.seconds - dt) {
      driver->Running(true);
      EXPECT_FALSE(a->GetBool("running")) << "at " << engine.GameTime() - start;
      engine.Step(dt);
      // One frame in the expected state is enough, since the animator may need some frames to
      // enter it and may leave it before the time is up.
      sawState = sawState || a->CurrentStateName() == c.state;
    }
    EXPECT_TRUE(sawState);
    // The loop stops up to one frame short of the full length, so this short run carries the
    // coroutine over its end.
    Run(0.1f);
    EXPECT_TRUE(driver->CanRunning);
    driver->Running(true);
    EXPECT_TRUE(a->GetBool("running"));
  }
}

// The rider passes "running" every frame and an unchanged value is not written again: a controller
// set on the animator (a new vehicle's, the same body controller again, one set from outside)
// starts from its defaults, and the next pass must write the flag again.
TEST_F(AnimationDriver, RunningIsWrittenAgainAfterTheControllerIsSet) {
  engine::Node* rider = MakeRider();
  auto* body = rider->Find("S_Waimaiyuan")->AddComponent<DeliveryAnimator>();
  auto carrier = CarrierFactory::Create(rider, ::Vehicle::motor);
  engine::Animator* man = body->_manAnimator.Get();
  engine::Animator* ride = carrier->SelfAnimator.Get();
  ASSERT_TRUE(man);
  ASSERT_TRUE(ride);
  // pass hands the flag to the driver under test, reset replaces the controller behind it, and
  // animator is where the result is read.
  struct Case {
    const char* what;
    engine::Animator* animator;
    std::function<void(bool)> pass;
    std::function<void()> reset;
  };
  // The order matters for the body: the first case leaves it on the motor, so the second one's
  // SetCarrier(Carrier()) sets that same vehicle again.
  const Case cases[] = {
      {"body, another vehicle", man, [&](bool f) { body->Running(f); }, [&] { body->SetCarrier(::Vehicle::motor); }},
      {"body, the same vehicle again", man, [&](bool f) { body->Running(f); }, [&] { body->SetCarrier(body->Carrier()); }},
      {"body, a controller from outside", man, [&](bool f) { body->Running(f); },
       [&] { man->SetController(CarrierAnimator::LoadController("Prefabs/Role/HuaBan/OnSkateAnimCtl")); }},
      {"vehicle, a controller from outside", ride, [&](bool f) { carrier->Running(f); },
       [&] { ride->SetController(CarrierAnimator::LoadController("Prefabs/Role/Waimaiyuan/ManAnimCtl")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.pass(true);
    // The second pass is the one with an unchanged value, so the driver is in its skipping state
    // when the controller is replaced.
    c.pass(true);
    ASSERT_TRUE(c.animator->GetBool("running"));
    c.reset();
    // Without this precondition the next check would prove nothing: a flag that survived the reset
    // would read true with no new write.
    ASSERT_FALSE(c.animator->GetBool("running")) << "a controller starts with running false";
    c.pass(true);
    EXPECT_TRUE(c.animator->GetBool("running"));
    c.pass(false);
    EXPECT_FALSE(c.animator->GetBool("running"));
  }
}

// The coroutine belongs to the driver on the body but is hosted by a component on the parent, so
// its host outlives the body and the take is cut off halfway.
TEST_F(AnimationDriver, ABodyDestroyedDuringATakeEndsQuietly) {
  engine::Node* rider = engine.CreateNode("rider");
  engine::Node* body = engine.CreateNode("S_Waimaiyuan");
  body->SetParent(rider, false);
  auto* driver = body->AddComponent<DeliveryAnimator>();
  auto* host = rider->AddComponent<ManAnim>();
  host->StartCoroutine(driver->TakePack());
  engine::DestroyImmediate(body);
  // Capture begins after the body is gone, so the count covers just the frames in which the
  // orphaned take could still be resumed.
  engine::LogCapture log;
  Run(2.0f);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST(AnimatorStateMotion, LikeFindsTheFirstClipInControllerOrderWhoseNameHoldsTheText) {
  AnimatorStateMotion motion(Plain({"MotorRun", "MotorIdle", "Idle", "MotorRun"}));
  ASSERT_TRUE(motion.Like("Idle"));
  // "MotorIdle" at index 1 wins over the exact match "Idle" at index 2: position in the controller
  // decides, not closeness of the name.
  EXPECT_EQ(motion.Like("Idle")->name, "MotorIdle");
  EXPECT_EQ(motion.Like("Run")->name, "MotorRun");
  EXPECT_EQ(motion.Like("idle"), nullptr) << "ordinal comparison";
  EXPECT_EQ(motion.Like("Fly"), nullptr);
  // Four states give three entries because the map is keyed by clip name and "MotorRun" occurs
  // twice.
  EXPECT_EQ(motion.Clips.size(), 3u);
  EXPECT_TRUE(motion.Clips.count("Idle"));
  // A motion built without a controller is allowed and finds nothing.
  EXPECT_EQ(AnimatorStateMotion(nullptr).Like("Idle"), nullptr);
}

// The chain is outer over inner over plain, so the lookup has to go down two levels; a single step
// would return inner.
TEST(SetupAnimatorOverrideController, EffectiveControllerIsThePlainOneBelowNestedOverrides) {
  engine::ControllerPtr plain = Plain({"Idle", "Run"});
  auto inner = std::make_shared<engine::AnimatorOverrideController>(plain);
  inner->Set("Idle", Clip("Idle2"));
  auto outer = std::make_shared<engine::AnimatorOverrideController>(inner);
  engine::Engine engine;
  auto* a = engine.CreateNode("man")->AddComponent<engine::Animator>();
  a->SetController(outer);
  EXPECT_EQ(SetupAnimatorOverrideController::GetEffectiveController(a), plain);
  a->SetController(plain);
  EXPECT_EQ(SetupAnimatorOverrideController::GetEffectiveController(a), plain);
  EXPECT_EQ(SetupAnimatorOverrideController::GetEffectiveController(static_cast<engine::Animator*>(nullptr)), nullptr);
}

TEST(AnimationClipOverrides, ReadAndWriteByNameTouchOnlyTheFirstMatchingPair) {
  auto over = std::make_shared<engine::AnimatorOverrideController>(Plain({"Idle", "Run"}));
  AnimationClipOverrides pairs(over->Overrides().size());
  pairs.Fill(*over);
  // Two pairs, not four: the count given to the constructor must not leave blank entries beside
  // the ones Fill brings in.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs.Get("Idle"), nullptr) << "no override yet";
  EXPECT_EQ(pairs.Get("Fly"), nullptr);
  // The replacement's name differs from the key on purpose: pairs are found by the original clip's
  // name, so Get("Idle") still works once "FlyIdle" is stored there.
  auto fly = Clip("FlyIdle", 2);
  pairs.Set("Idle", fly);
  pairs.Set("Fly", Clip("x"));
  EXPECT_EQ(pairs.Get("Idle"), fly);
  // Index 1 is the pair for "Run". It stays empty, so writing the unknown name "Fly" did not land
  // on another clip's pair.
  EXPECT_EQ(pairs[1].second, nullptr);
  pairs.ApplyTo(*over);
  EXPECT_EQ(over->Get("Idle"), fly);
  EXPECT_EQ(over->Get("Run"), nullptr);
  EXPECT_EQ(AnimationEvtAgs("tag").Tag, "tag");
}

// The component swaps in an override for each clip in turn, and the state left after its first
// frame is the one for "Loop", the last clip.
TEST_F(AnimationDriver, SetupOverrideEndsWithAnOverrideWhoseClipTellsOpenCompleteAtItsEnd) {
  engine::Node* man = engine.CreateNode("man");
  auto* a = man->AddComponent<engine::Animator>();
  engine::ControllerPtr plain = Plain({"Open", "Loop"});
  a->SetController(plain);
  man->AddComponent<SetupAnimatorOverrideController>();
  engine::LogCapture log;
  engine.Step(0.02f);
  EXPECT_TRUE(log.Contains("切换 $Open--- $Open"));
  EXPECT_TRUE(log.Contains("切换 $Loop--- $Loop"));
  auto over = std::dynamic_pointer_cast<const engine::AnimatorOverrideController>(a->Controller());
  ASSERT_TRUE(over);
  EXPECT_EQ(over->BaseController(), plain) << "each override sits on the plain controller";
  // This is the replacement clip, separate from the one in the plain controller; the event must
  // sit on it alone, because other users of the plain controller share the original.
  engine::ClipPtr loop = over->Get("Loop");
  ASSERT_TRUE(loop);
  ASSERT_EQ(loop->events.size(), 1u);
  EXPECT_EQ(loop->events[0].functionName, "OnOpenComplete");
  EXPECT_FLOAT_EQ(loop->events[0].time, loop->length);
  EXPECT_TRUE(plain->AnimationClips()[1]->events.empty()) << "the shared clip keeps no event";
}

TEST_F(AnimationDriver, ManAnimTellsVehicleAndIdleEveryFrame) {
  engine::Node* walker = engine.CreateNode("walker");
  // The agent sits on the parent while the animator and ManAnim sit on the child, so the idle flag
  // has to come from an agent further up. It has no destination here, hence IsIdle is true.
  walker->AddComponent<engine::NavMeshAgent>();
  engine::Node* body = engine.CreateNode("body");
  body->SetParent(walker, false);
  auto* a = body->AddComponent<engine::Animator>();
  a->SetController(CarrierAnimator::LoadController("Prefabs/Role/Waimaiyuan/ManAnimCtl"));
  auto* anim = body->AddComponent<ManAnim>();
  anim->vehicle = ::Vehicle::motor;
  engine::LogCapture log;
  engine.Step(0.02f);
  EXPECT_EQ(a->GetInteger("Vehicle"), static_cast<int>(::Vehicle::motor));
  EXPECT_TRUE(a->GetBool("IsIdle"));
  // The vehicle was first given through the field and now through Set; both must reach the
  // animator by the next frame.
  anim->Set(::Vehicle::flycar);
  engine.Step(0.02f);
  EXPECT_EQ(a->GetInteger("Vehicle"), static_cast<int>(::Vehicle::flycar));
  EXPECT_EQ(log.Lines().size(), 0u) << "the on-foot controller has every parameter";
}

TEST_F(AnimationDriver, FlightPreviewSwapsClipsAtEachLegOfItsFlight) {
  // The runner must exist for the whole test, since it moves the flight's tweens forward as the
  // engine steps.
  engine::TweenRunner tweens{engine};
  engine::Node* self = engine.CreateNode("preview");
  auto* fly = self->AddComponent<TestFlyMan>();
  fly->man = engine.CreateNode("man");
  fly->car = engine.CreateNode("car");
  fly->_RuntimeAnimatorController = Plain({"Idle", "Fly"});
  // Both lists hold c0 to c3, so the clip name shows the sequence index: c0 at rest, c1 on the
  // first leg.
  for (auto* list : {&fly->manAnimList, &fly->carAnimList})
    for (const char* n : {"c0", "c1", "c2", "c3"}) list->push_back(Clip(n));
  fly->h = 2;
  fly->fPart1Time = fly->fPart2Time = fly->fPart3Time = 1;
  engine::LogCapture log;
  fly->StartPlay();
  EXPECT_TRUE(log.Contains("运行状态设置才有效")) << "before its first frame the preview does not run";
  engine.Step(0.02f);
  EXPECT_EQ(fly->clipName, "Fly") << "the controller's last clip";
  ASSERT_TRUE(fly->manOverride && fly->carOverride);
  EXPECT_EQ(fly->manOverride->Get("Fly")->name, "c0");
  EXPECT_EQ(fly->man->GetComponent<engine::Animator>()->Controller(), fly->manOverride);

  // Taken after the set-up frame and before the flight, so the distance at the end covers the
  // three legs alone.
  const engine::Vector3 start = self->Position();
  fly->StartPlay();
  EXPECT_EQ(fly->nSeqIndex, 1);
  EXPECT_EQ(fly->carOverride->Get("Fly")->name, "c1");
  // Each leg lasts 1 s, so 1.1 s ends the first and enters the second; the further 2.1 s makes 3.2
  // s, past the end of the third at 3 s.
  Run(1.1f);
  EXPECT_EQ(fly->nSeqIndex, 2);
  EXPECT_TRUE(log.Contains("OnComplete1"));
  Run(2.1f);
  EXPECT_EQ(fly->nSeqIndex, 0);
  EXPECT_TRUE(log.Contains("OnComplete3"));
  EXPECT_EQ(fly->manOverride->Get("Fly")->name, "c0");
  const engine::Vector3 end = self->Position();
  EXPECT_NEAR(end.y, start.y, 1e-3f) << "up by h, then down by h";
  // The climb and the descent cancel out, so the straight-line distance equals the three widths
  // added together.
  EXPECT_NEAR((end - start).Magnitude(), fly->wPart1 + fly->wPart2 + fly->wPart3, 1e-3f);
}

TEST_F(AnimationDriver, RiderControlsDriveTheBody) {
  engine::Node* rider = MakeRider();
  auto* body = rider->Find("S_Waimaiyuan")->AddComponent<DeliveryAnimator>();
  auto* controls = rider->AddComponent<RiderButtonClicker>();
  // The controls look up their rider during this frame; the calls below depend on it.
  engine.Step(0.02f);
  EXPECT_EQ(controls->rider.Get(), rider->GetComponent<DeliveryRider>());
  controls->Running();
  EXPECT_TRUE(body->_manAnimator->GetBool("running"));
  controls->Idle();
  EXPECT_FALSE(body->_manAnimator->GetBool("running"));
  controls->Take();
  EXPECT_FALSE(body->CanRunning);
  // Long enough for the take to finish and give CanRunning back.
  Run(2.0f);
  EXPECT_TRUE(body->CanRunning);
}
