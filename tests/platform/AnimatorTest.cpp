/*
 * Steps an engine by fixed frames and checks which state and clip an animator is in, and which
 * clip events reach a listener on the same node. Most tests share one JSON controller: they set
 * parameters, run some frames and compare the state by name. Others wrap that controller in
 * overrides, swap it for another while it plays, or load controllers from files. Parameters act
 * when a frame runs, so a test sets them first and steps afterwards, while a replaced clip or
 * controller shows at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IoTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

using engine::Animator;
using engine::AnimatorController;

namespace {

// The controller behind most tests. A transition needs all its conditions: Run goes to Fast only
// with speed above 2.5 and level equal to 3. An exit time is a share of the clip's length, so Take
// leaves after 1.0 x 1.5 s = 1.5 s. Only level has a default of its own, 1, which keeps Fast out
// of reach until a test changes it.
const char* kRider = R"({
  "name": "Rider",
  "defaultState": "Idle",
  "parameters": [
    {"name": "running", "type": "bool"},
    {"name": "take", "type": "trigger"},
    {"name": "level", "type": "int", "default": 1},
    {"name": "speed", "type": "float"}
  ],
  "states": [
    {"name": "Idle", "clip": "idle", "length": 1.0, "loop": true, "events": [{"time": 0.5, "method": "OnStep"}]},
    {"name": "Run", "clip": "run", "length": 0.5, "loop": true},
    {"name": "Take", "clip": "take", "length": 1.5, "events": [{"time": 0.75, "method": "OnGrab"}]},
    {"name": "Fast", "clip": "fast", "length": 1.0, "loop": true}
  ],
  "transitions": [
    {"from": "Any", "to": "Take", "conditions": [{"parameter": "take"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "running", "mode": "if"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "running", "mode": "ifNot"}]},
    {"from": "Run", "to": "Fast", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 2.5},
                                                {"parameter": "level", "mode": "equals", "threshold": 3}]},
    {"from": "Take", "to": "Idle", "exitTime": 1.0}
  ]
})";

// Keeps each event with the game time at which it arrived, so a test checks the moment as well as
// the order.
class Listener : public engine::Component, public engine::AnimationEventReceiver {
 public:
  std::vector<std::pair<std::string, float>> heard;
  void OnAnimationEvent(const std::string& method) override { heard.emplace_back(method, engine::Time::GameTime()); }
};

// The members are built in this order, each needing the one before, and the engine is destroyed
// last. The default step of 0.25 s is exact in binary, so summed times can be compared with plain
// equality.
struct World {
  engine::Engine engine;
  engine::Node* node = engine.CreateNode("rider");
  Listener* listener = node->AddComponent<Listener>();
  Animator* animator = node->AddComponent<Animator>();
  World() { animator->SetController(AnimatorController::Parse(nlohmann::json::parse(kRider), "Rider")); }
  void Run(int frames, float dt = 0.25f) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }
};

}  // namespace

TEST(Animator, TriggerTransitionsAndIsSpent) {
  World w;
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
  EXPECT_EQ(w.animator->CurrentClip()->name, "idle");
  w.animator->SetTrigger("take");
  // The frame that takes the transition enters Take at 0 s of its clip, so the later frames count
  // from there.
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentStateName(), "Take");
  w.Run(5);  // 1.25 s into a 1.5 s clip: the trigger was spent, so it does not restart
  EXPECT_EQ(w.animator->CurrentStateName(), "Take");
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");  // leaves at its exit time
}

TEST(Animator, ConditionsOnBoolIntAndFloat) {
  World w;
  w.animator->SetBool("running", true);
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentStateName(), "Run");
  w.animator->SetFloat("speed", 3);
  // Speed alone is not enough, and two frames show that the state holds rather than being merely
  // late.
  w.Run(2);
  EXPECT_EQ(w.animator->CurrentStateName(), "Run");  // level is still 1
  w.animator->SetInteger("level", 3);
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentStateName(), "Fast");
  EXPECT_EQ(w.animator->GetInteger("level"), 3);
}

TEST(Animator, EventsFireAtTheirTimesToReceivers) {
  World w;
  // Ten steps of 0.25 s end exactly on 2.5 s, and an event that falls on the end of a step counts
  // within that step. That makes three events instead of two.
  w.Run(10);  // 2.5 s of a 1 s looping idle with an event at 0.5
  std::vector<std::pair<std::string, float>> idle = {{"OnStep", 0.5f}, {"OnStep", 1.5f}, {"OnStep", 2.5f}};
  EXPECT_EQ(w.listener->heard, idle);
  // Cleared so that the next comparison holds only what is heard after 2.5 s.
  w.listener->heard.clear();
  w.animator->SetTrigger("take");
  w.Run(9);  // enters Take at 2.75 (event 0.75 s in), back to Idle at 4.25
  // Take starts at 2.75, so its event comes at 2.75 + 0.75 = 3.5. It ends at 2.75 + 1.5 = 4.25,
  // and the restarted Idle sends its own event at 4.25 + 0.5 = 4.75, the last of the nine frames.
  std::vector<std::pair<std::string, float>> take = {{"OnGrab", 3.5f}, {"OnStep", 4.75f}};
  EXPECT_EQ(w.listener->heard, take);
}

TEST(Animator, OverrideClipLengthIsUsed) {
  World w;
  // The override wraps the controller already in use, keeping its states and transitions. Clips
  // are replaced by the name of the original clip, not by the name of the state.
  auto over = std::make_shared<engine::AnimatorOverrideController>(w.animator->Controller());
  auto longTake = std::make_shared<engine::AnimationClip>();
  longTake->name = "take_bike";
  longTake->length = 3.0f;
  over->Set("take", longTake);
  over->Set("nothing", longTake);  // no such clip: ignored
  EXPECT_EQ(over->Get("take"), longTake);
  // Get() answers only for replaced clips. Null means the original is still played.
  EXPECT_EQ(over->Get("idle"), nullptr);
  w.animator->SetController(over);
  w.animator->SetTrigger("take");
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentClip()->name, "take_bike");
  w.Run(8);  // 2 s: past the base clip's 1.5 s, still short of 3 s
  EXPECT_EQ(w.animator->CurrentStateName(), "Take");
  EXPECT_TRUE(w.listener->heard.empty());  // the replacement clip has no events
  // Four more frames bring the clip to 2 + 1 = 3 s, the length of the replacement, where the exit
  // time of 1.0 is reached.
  w.Run(4);
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
  EXPECT_EQ(over->Effective(), w.animator->Controller()->Effective());
}

// Each document breaks one rule, and the reason has to name it, along with the state or parameter
// at fault where there is one.
TEST(Animator, MalformedControllersAreRefusedWithAReason) {
  struct Case {
    const char* doc;
    const char* reason;
  } cases[] = {
      {R"({"states": []})", "at least one state"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "unknown state 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x"}]}]})",
       "unknown parameter 'x'"},
      {R"({"states": [{"name": "A"}], "parameters": [{"name": "x", "type": "double"}]})", "unknown parameter type"},
      {R"({"states": [{"name": "A", "clip": "a", "length": -1}]})", "negative length"},
  };
  for (const auto& c : cases) {
    try {
      AnimatorController::Parse(nlohmann::json::parse(c.doc), "x");
      // Reached only if Parse() accepted the document. The failure is recorded and the remaining
      // cases still run.
      ADD_FAILURE() << c.doc;
    } catch (const std::runtime_error& e) {
      // Only a part of the message is compared, so its wording may grow around the reason. A
      // syntax error in a test document is not a runtime_error in nlohmann's library, so it cannot
      // pass for a refusal.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(Animator, LoadsControllerAssetsAndSceneFilesCanDeclareIt) {
  engine::LogCapture log;
  iotest::TempDir root;
  engine::Assets& assets = engine::Assets::Global();
  // The asset store is shared by the whole process, so its root is kept here and put back at the
  // end.
  const auto oldRoot = assets.Root();
  assets.SetRoot(root.Path());
  iotest::WriteFile(root.Path() / "Anim/Rider.controller", kRider);
  // An override asset names its base by asset path and its clips by their original names. Here the
  // clip of Run is replaced.
  iotest::WriteFile(root.Path() / "Anim/Bike.controller",
                    R"({"base": "Assets/Anim/Rider", "overrides": [{"original": "run", "clip": "ride", "length": 2}]})");
  iotest::WriteFile(root.Path() / "Anim/Loop.controller", R"({"base": "Assets/Anim/Loop"})");

  auto bike = engine::LoadController("Assets/Anim/Bike");
  ASSERT_NE(bike, nullptr);
  ASSERT_NE(bike->Effective(), nullptr);
  EXPECT_EQ(bike->Effective()->States().size(), 4u);
  std::vector<std::string> names;
  for (const auto& c : bike->AnimationClips()) names.push_back(c->name);
  // The clips keep the order of the base's states, with "ride" standing in the place of "run".
  EXPECT_EQ(names, (std::vector<std::string>{"idle", "ride", "take", "fast"}));
  // No error up to this point, so the two counted below belong to the two loads that fail.
  EXPECT_EQ(log.ErrorCount(), 0u);

  EXPECT_EQ(engine::LoadController("Assets/Anim/Loop"), nullptr);  // a base naming itself ends
  EXPECT_EQ(engine::LoadController("Assets/Anim/Missing"), nullptr);
  EXPECT_GE(log.ErrorCount(), 2u);

  // Scene files find a component by its registered name and set its fields by name, so both names
  // are part of the file format.
  const engine::ComponentType* type = engine::ComponentRegistry::Global().Find("Animator");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("controller"), nullptr);
  auto made = type->create();
  EXPECT_NE(dynamic_cast<Animator*>(made.get()), nullptr);
  // Drops what was cached from the temporary folder before the old root returns.
  assets.Clear();
  assets.SetRoot(oldRoot);
}

TEST(Animator, OverrideChangedWhilePlayingTakesEffectAtOnce) {
  World w;
  // Two layers: the outer override wraps the inner one, which wraps the base. A change in either
  // has to reach the animator.
  auto inner = std::make_shared<engine::AnimatorOverrideController>(w.animator->Controller());
  auto outer = std::make_shared<engine::AnimatorOverrideController>(inner);
  w.animator->SetController(outer);
  w.animator->SetTrigger("take");
  w.Run(1);  // in Take at 0.25 s, 0 s into its clip
  ASSERT_EQ(w.animator->CurrentClip()->name, "take");

  // Swapped on the inner override of two: the outer one plays it too.
  auto quick = std::make_shared<engine::AnimationClip>();
  quick->name = "take_quick";
  quick->length = 0.5f;
  quick->events = {{0.25f, "OnQuick"}};
  // No frame has run since Take was entered, so the new clip has to show without a step.
  inner->Set("take", quick);
  EXPECT_EQ(w.animator->CurrentClip(), quick);
  // One step brings the clip to 0.25 s, where its event lies, at game time 0.5. The base clip's
  // event at 0.75 s must not be heard.
  w.Run(1);
  std::vector<std::pair<std::string, float>> heard = {{"OnQuick", 0.5f}};
  EXPECT_EQ(w.listener->heard, heard);
  EXPECT_EQ(w.animator->CurrentStateName(), "Take");
  // The clip is now at 0.5 s, its full length, so the exit time is met. With the base clip, Take
  // would last until 1.5 s.
  w.Run(1);  // the quick clip's end, not the base clip's
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
  EXPECT_EQ(w.animator->CurrentClip()->name, "idle");

  outer->Set("idle", quick);
  EXPECT_EQ(w.animator->CurrentClip(), quick);
}

TEST(Animator, SwappedControllerUsesItsOwnParametersAndClips) {
  World w;
  // The same names at other places, and other clips in the same states.
  const char* walkerDoc = R"({
    "defaultState": "Stand",
    "parameters": [{"name": "speed", "type": "float"}, {"name": "level", "type": "int"},
                   {"name": "running", "type": "bool"}],
    "states": [{"name": "Stand", "clip": "stand", "length": 2.0}, {"name": "Walk", "clip": "walk", "length": 1.0}],
    "transitions": [{"from": "Stand", "to": "Walk", "conditions": [{"parameter": "running"}]},
                    {"from": "Walk", "to": "Stand", "conditions": [{"parameter": "speed", "mode": "less",
                                                                    "threshold": 1}]}]
  })";
  auto walker = AnimatorController::Parse(nlohmann::json::parse(walkerDoc), "Walker");
  const engine::ControllerPtr rider = w.animator->Controller();
  w.animator->SetBool("running", true);
  w.Run(1);
  ASSERT_EQ(w.animator->CurrentStateName(), "Run");

  // A new controller starts in its own default state with its own default values. The running flag
  // set before does not carry over.
  w.animator->SetController(walker);
  EXPECT_EQ(w.animator->CurrentStateName(), "Stand");
  EXPECT_EQ(w.animator->CurrentClip()->name, "stand");
  EXPECT_FALSE(w.animator->GetBool("running"));  // back at its default
  // Walk goes back to Stand when speed is below 1, so the default of 0 would not keep it there.
  w.animator->SetFloat("speed", 2);
  w.animator->SetBool("running", true);
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentStateName(), "Walk");
  EXPECT_EQ(w.animator->GetFloat("speed"), 2);
  // Running is still true, so Stand could go to Walk again at once. Ending in Stand shows that one
  // frame takes one transition.
  w.animator->SetFloat("speed", 0.5f);
  w.Run(1);
  EXPECT_EQ(w.animator->CurrentStateName(), "Stand");

  w.animator->SetController(rider);
  EXPECT_EQ(w.animator->CurrentClip()->name, "idle");
  w.animator->SetInteger("level", 3);
  w.animator->SetFloat("speed", 3);
  w.animator->SetBool("running", true);
  // Two frames for two transitions: Idle to Run, then Run to Fast.
  w.Run(2);
  EXPECT_EQ(w.animator->CurrentStateName(), "Fast");
}

// An animator may skip checking its transitions while nothing changes. Each case lets frames pass
// with nothing to take, makes one kind of change and gives it a single frame to act.
TEST(Animator, EveryChangeIsSeenAfterFramesWithoutATransition) {
  using Step = std::function<void(Animator*)>;
  struct Case {
    const char* what;
    Step setUp;   // then frames pass with nothing to take
    Step change;  // then one frame
    const char* state;
  } cases[] = {
      {"a bool", [](Animator*) {}, [](Animator* a) { a->SetBool("running", true); }, "Run"},
      {"a trigger", [](Animator*) {}, [](Animator* a) { a->SetTrigger("take"); }, "Take"},
      {"an int completing two conditions",
       [](Animator* a) {
         // These two values lead into Run and meet one of the two conditions for Fast. The change
         // under test supplies the other.
         a->SetBool("running", true);
         a->SetFloat("speed", 3);
       },
       [](Animator* a) { a->SetInteger("level", 3); }, "Fast"},
      {"a float completing two conditions",
       [](Animator* a) {
         a->SetBool("running", true);
         a->SetInteger("level", 3);
       },
       [](Animator* a) { a->SetFloat("speed", 3); }, "Fast"},
      {"a bool set again, then changed", [](Animator* a) { a->SetBool("running", true); },
       [](Animator* a) {
         // Setting the value it already has must not hide the real change that follows before the
         // next frame.
         a->SetBool("running", true);
         a->SetBool("running", false);
       },
       "Idle"},
      // Into Run with running false: Run's own way back to Idle holds at once.
      {"a state played", [](Animator*) {}, [](Animator* a) { a->Play("Run"); }, "Idle"},
      // Its default state leaves at once on a default value.
      {"another controller", [](Animator*) {},
       [](Animator* a) {
         // The document names no default state, and the first one listed, A, is where it starts.
         a->SetController(AnimatorController::Parse(nlohmann::json::parse(R"({
           "parameters": [{"name": "go", "type": "bool", "default": true}],
           "states": [{"name": "A"}, {"name": "B"}],
           "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go"}]}]})"),
                                                    "Go"));
       },
       "B"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so no parameter or state carries over.
    World w;
    c.setUp(w.animator);
    // Twelve frames are 3 s, long enough for any transition of the set-up to be over.
    w.Run(12);
    c.change(w.animator);
    w.Run(1);
    EXPECT_EQ(w.animator->CurrentStateName(), c.state) << c.what;
  }
}
