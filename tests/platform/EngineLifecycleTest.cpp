/*
 * Steps an engine frame by frame and compares the hooks its components receive with the exact
 * sequence expected. Each Probe hook appends a line to the list g_log points at, and some then run
 * an action that changes the scene from inside the hook. The fixture points g_log at its own list
 * and owns the engine that the static Node calls work on. Hooks caused between steps carry the
 * number of the last step, which is 0 before the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// While this is null, Note drops its lines, so probes may outlive the list they wrote to.
std::vector<std::string>* g_log = nullptr;

// Writes "<name>.<Hook>@<frame>" for every hook; optional actions run inside hooks.
class Probe : public Component {
 public:
  std::string tag = "p";
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onEnable, onDestroy;
  int updates = 0, starts = 0;

 protected:
  void Note(const char* hook) {
    if (g_log) g_log->push_back(tag + "." + hook + "@" + std::to_string(Time::FrameCount()));
  }
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    Note("OnEnable");
    if (onEnable) onEnable(*this);
  }
  void Start() override {
    ++starts;
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    ++updates;
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

class Other : public Component {};

// The tag is set before the component is added, because Awake and OnEnable run inside AddComponent
// and would otherwise be logged under the default "p".
Probe* AddProbe(Node* n, std::string tag) {
  auto p = std::make_unique<Probe>();
  p->tag = std::move(tag);
  return static_cast<Probe*>(n->AddComponent(std::move(p)));
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // Runs before the members are destroyed, so the hooks fired while the engine shuts down write
  // nothing.
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(Lifecycle, AddComponentRunsAwakeAndEnableInsideTheCall) {
  Node* n = Node::Create("a");
  bool sawAwake = false;
  auto probe = std::make_unique<Probe>();
  // Has to be in place before AddComponent, which calls Awake before it returns. By then the
  // component already knows its node and can be found on it.
  probe->onAwake = [&](Probe& p) { sawAwake = p.GetNode() == n && n->GetComponent<Probe>() == &p; };
  n->AddComponent(std::move(probe));
  EXPECT_TRUE(sawAwake);
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake@0", "p.OnEnable@0"}));
}

TEST_F(Lifecycle, AddToInactiveObjectAwakesButDoesNotEnable) {
  Node* n = Node::Create("a");
  n->SetActive(false);
  n->AddComponent<Probe>();
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake@0"}));
  engine.Step(0.1f);
  EXPECT_EQ(log.size(), 1u);
  // Enabling happens inside this call, between frames 1 and 2, hence OnEnable@1. Start waits for
  // the next step and comes just before the first Update, both in frame 2.
  n->SetActive(true);
  engine.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake@0", "p.OnEnable@1", "p.Start@2", "p.Update@2",
                                           "p.LateUpdate@2"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeFirstUpdateInTheNextFrame) {
  Node* n = Node::Create("a");
  engine.Step(0.1f);
  Probe* p = nullptr;
  auto adder = n->AddComponent<Probe>();
  adder->tag = "adder";
  adder->onUpdate = [&](Probe& self) {
    // The guard makes the adder add one probe only, although it updates in every later frame.
    if (!p) {
      p = AddProbe(self.GetNode(), "late");
    }
  };
  log.clear();
  engine.Step(0.1f);  // frame 2: adder starts and updates; adds "late" during its update
  engine.Step(0.1f);  // frame 3
  engine.Step(0.1f);
  std::vector<std::string> late;
  for (auto& l : log)
    if (l.rfind("late.", 0) == 0) late.push_back(l);
  // Awake and OnEnable run at once in frame 2, but a component added during Update gets neither
  // Start nor Update until frame 3. Frame 4 has no second Start.
  EXPECT_EQ(late,
            (std::vector<std::string>{"late.Awake@2", "late.OnEnable@2", "late.Start@3", "late.Update@3",
                                      "late.LateUpdate@3", "late.Update@4", "late.LateUpdate@4"}));
  EXPECT_EQ(p->starts, 1);
}

TEST_F(Lifecycle, ObjectMadeDuringAnotherStartStartsBeforeItsFirstUpdate) {
  Probe* spawned = nullptr;
  Probe* first = Node::Create("first")->AddComponent<Probe>();
  first->onStart = [&](Probe&) { spawned = AddProbe(Node::Create("second"), "s"); };
  engine.Step(0.1f);
  ASSERT_NE(spawned, nullptr);
  engine.Step(0.1f);
  std::vector<std::string> s;
  for (auto& l : log)
    if (l.rfind("s.", 0) == 0 && l.find("Late") == std::string::npos) s.push_back(l);
  ASSERT_GE(s.size(), 4u);
  // Entries 0 and 1 are Awake and OnEnable, so Start must be entry 2 and Update entry 3. Only the
  // prefix is compared, which leaves open the frame in which they run.
  EXPECT_EQ(s[2].substr(0, 7), "s.Start");
  EXPECT_EQ(s[3].substr(0, 8), "s.Update");
  EXPECT_EQ(spawned->starts, 1);
  EXPECT_EQ(first->starts, 1);
}

TEST_F(Lifecycle, DisabledBeforeStartStartsWhenEnabledAgain) {
  Probe* p = Node::Create("a")->AddComponent<Probe>();
  // Disabling before the first step puts Start off without losing it. After Start has run, a later
  // disable and enable brings back updates only: steps 2 and 4 update, which makes two.
  p->SetEnabled(false);
  engine.Step(0.1f);
  EXPECT_EQ(p->starts, 0);
  p->SetEnabled(true);
  engine.Step(0.1f);
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(p->updates, 1);
  p->SetEnabled(false);
  engine.Step(0.1f);
  p->SetEnabled(true);
  engine.Step(0.1f);
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(p->updates, 2);
}

TEST_F(Lifecycle, EnableDisableFollowEffectiveActivity) {
  Node* parent = Node::Create("parent");
  Node* child = Node::Create("child");
  child->SetParent(parent);
  child->AddComponent<Probe>();
  log.clear();
  // Hooks follow the combined state of the node and its ancestors. Switching the child off fires
  // OnDisable; the next two calls leave the combined state off, so they fire nothing until the
  // parent comes back on.
  child->SetActive(false);
  parent->SetActive(false);  // no change for the child's component
  child->SetActive(true);    // still inactive in hierarchy
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable@0"}));
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable@0", "p.OnEnable@0"}));
  EXPECT_TRUE(child->ActiveInHierarchy());
  Node* other = Node::Create("inactive");
  other->SetActive(false);
  // Moving under an inactive parent changes the combined state as well, so it disables the
  // component without any SetActive call on the child.
  child->SetParent(other);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(log.back(), "p.OnDisable@0");
}

TEST_F(Lifecycle, DeferredDestroyReadsNullThroughEveryHandleAtFrameEndNotBefore) {
  Node* n = Node::Create("victim");
  Node* child = Node::Create("child");
  child->SetParent(n);
  Probe* p = n->AddComponent<Probe>();
  Other* o = child->AddComponent<Other>();
  Ref<Node> rn = n, rc = child;
  Ref<Probe> rp = p;
  Ref<Other> ro = o;
  Ref<Component> rbase = p;
  bool seenDuringFrame = false;
  // Created after the victim, so it updates later in the same frame and can look at the handles
  // once the destroy has been requested.
  Probe* watcher = Node::Create("watcher")->AddComponent<Probe>();
  watcher->tag = "w";
  engine.Step(0.1f);
  p->onUpdate = [&](Probe& self) { Destroy(self.GetNode()); };
  watcher->onUpdate = [&](Probe&) { seenDuringFrame = rn && rc && rp && ro && rbase; };
  engine.Step(0.1f);  // victim updates before watcher: destroy requested, still readable
  EXPECT_TRUE(seenDuringFrame);
  // Destroying the node takes its child and the components of both with it, and handles typed as
  // the base class are cleared too.
  EXPECT_FALSE(rn);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rbase);
  EXPECT_EQ(rp.Get(), nullptr);
  EXPECT_EQ(engine.Find("victim"), nullptr);
  // The one probe left is the watcher.
  EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 1u);
  int destroys = 0;
  for (auto& l : log)
    if (l.rfind("p.OnDestroy", 0) == 0) ++destroys;
  EXPECT_EQ(destroys, 1);
}

TEST_F(Lifecycle, DestroyImmediateFromOwnUpdateIsSafe) {
  Probe* p = Node::Create("a")->AddComponent<Probe>();
  Ref<Probe> r = p;
  engine.Step(0.1f);
  // The running lambda is stored in the component it destroys, so freeing the memory at once would
  // take away its own captures too. The handle reads null immediately even so.
  p->onUpdate = [&](Probe& self) {
    DestroyImmediate(self.GetNode());
    EXPECT_FALSE(r);
    self.tag = "after";  // memory stays valid until the frame ends
  };
  engine.Step(0.1f);
  EXPECT_FALSE(r);
  // One more step shows that the loop goes on without the destroyed component.
  engine.Step(0.1f);
}

TEST_F(Lifecycle, DestroyOrderDisableThenDestroyOnce) {
  Probe* p = Node::Create("a")->AddComponent<Probe>();
  engine.Step(0.1f);
  log.clear();
  // Three requests for the same component, two through its node and one direct, must end in a
  // single OnDisable followed by a single OnDestroy.
  Destroy(p->GetNode());
  Destroy(p->GetNode());
  Destroy(p);
  engine.Step(0.1f);
  std::vector<std::string> tail;
  for (auto& l : log)
    if (l.find("OnD") != std::string::npos) tail.push_back(l);
  EXPECT_EQ(tail, (std::vector<std::string>{"p.OnDisable@2", "p.OnDestroy@2"}));
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
  Node* n = Node::Create("a");
  Probe* p = n->AddComponent<Probe>();
  n->AddComponent<Other>();
  Destroy(p);
  // The request made between frames waits for the next step, so the component can still be found
  // here.
  EXPECT_EQ(n->GetComponent<Probe>(), p);
  engine.Step(0.1f);
  EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
  EXPECT_NE(n->GetComponent<Other>(), nullptr);
  EXPECT_TRUE(Ref<Node>(n));
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
  Ref<Node> n = Node::Create("a");
  // The delay counts scaled time: 0.5 after the first step, still 0.5 after five seconds at scale
  // 0, then 1.0 after the last step, which is enough to destroy the node.
  Destroy(n.Get(), 1.0f);
  engine.Step(0.5f);
  EXPECT_TRUE(n);
  engine.SetTimeScale(0);
  engine.Step(5.0f);
  EXPECT_TRUE(n);
  engine.SetTimeScale(1);
  engine.Step(0.5f);
  EXPECT_FALSE(n);
}

TEST_F(Lifecycle, PauseAndQuitReachEveryComponent) {
  Node* a = Node::Create("a");
  a->SetActive(false);
  a->AddComponent<Probe>()->tag = "off";
  Node::Create("b")->AddComponent<Probe>()->tag = "on";
  // Drops the Awake and OnEnable lines, which were logged under "p" because the tags are set after
  // AddComponent.
  log.clear();
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  engine.Quit();
  // Inactive objects are told as well, and each message reaches both components in creation order
  // before the next one is sent.
  EXPECT_EQ(log, (std::vector<std::string>{"off.Pause@0", "on.Pause@0", "off.Resume@0", "on.Resume@0",
                                           "off.Quit@0", "on.Quit@0"}));
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(Lifecycle, HookExceptionIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  Probe* bad = Node::Create("bad")->AddComponent<Probe>();
  Probe* good = Node::Create("good")->AddComponent<Probe>();
  // This probe was created first, so its exception comes before the other one's update and would
  // stop it if it left the hook.
  bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  engine.Step(0.1f);
  EXPECT_EQ(good->updates, 1);
  EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(Lifecycle, AwakeBatchRunsHooksAfterTheTreeIsBuilt) {
  bool siblingSeen = false;
  {
    // While the batch is alive, hooks are held back; they run when it goes out of scope. That is
    // why onAwake may be set after AddComponent here, and why Awake finds a sibling added after
    // its own component.
    Engine::AwakeBatch batch(engine);
    Node* n = Node::Create("a");
    Probe* p = n->AddComponent<Probe>();
    p->onAwake = [&](Probe& self) { siblingSeen = self.GetComponent<Other>() != nullptr; };
    EXPECT_TRUE(log.empty());
    n->AddComponent<Other>();
  }
  EXPECT_TRUE(siblingSeen);
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake@0", "p.OnEnable@0"}));
}

TEST_F(Lifecycle, EngineTeardownRunsDestroyHooks) {
  std::vector<std::string> local;
  {
    // The newer engine is the current one while it lives, so the nodes below belong to it, not to
    // the fixture's engine. The inner block destroys it while g_log still points at the local
    // list.
    Engine e2;
    g_log = &local;
    Node::Create("x")->AddComponent<Probe>();
    // Nodes kept across scene loads still end with their engine, so their destroy hooks must run
    // in its teardown, once each.
    DontDestroyOnLoad(Node::Create("kept"));
    Node::Create("kept2")->AddComponent<Probe>()->tag = "k";
    DontDestroyOnLoad(Engine::Current()->Find("kept2"));
  }
  g_log = &log;
  EXPECT_EQ(Engine::Current(), &engine);
  EXPECT_EQ(std::count(local.begin(), local.end(), "p.OnDestroy@0"), 1);
  EXPECT_EQ(std::count(local.begin(), local.end(), "k.OnDestroy@0"), 1);
}

}  // namespace
