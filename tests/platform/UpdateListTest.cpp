// Components without per-frame hooks leave the frame's walk; the others keep every callback rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

namespace {

// The hooks write through this pointer because AddComponent passes no arguments to the component.
// The fixture's SetUp must set it before the first component is made.
std::vector<std::string>* g_log = nullptr;
std::string g_nextTag;  // the tag of the next component made, known before its hooks run

// Only lifecycle hooks, no Update or LateUpdate.
class Quiet : public Component {
 public:
  // Copied at construction, so a later Add that changes g_nextTag leaves this name alone.
  std::string tag = g_nextTag;

 protected:
  void Start() override { g_log->push_back(tag + " start"); }
  void OnEnable() override { g_log->push_back(tag + " enable"); }
  void OnDisable() override { g_log->push_back(tag + " disable"); }
  void OnDestroy() override { g_log->push_back(tag + " destroy"); }
};

// Derives from a type without Update and adds one.
class LoudQuiet : public Quiet {
 protected:
  void Update() override { g_log->push_back(tag + " update"); }
};

class Ticker : public Component {
 public:
  std::string tag = g_nextTag;
  Ref<Component> victim;  // destroyed at once from the first Update

 protected:
  void Start() override { g_log->push_back(tag + " start"); }
  void Update() override {
    g_log->push_back(tag + " update");
    if (Component* v = victim.Get()) {
      // Emptied before the destruction, so later Updates find no victim and the destruction
      // happens once.
      victim = nullptr;
      DestroyImmediate(v);
    }
  }
  void LateUpdate() override { g_log->push_back(tag + " late"); }
};

struct UpdateList : ::testing::Test {
  std::vector<std::string> log;  // outlives the engine: its teardown still logs destroys
  Engine engine;
  void SetUp() override { g_log = &log; }
  template <typename T>
  T* Add(Node* n, const std::string& tag) {
    // Must come before AddComponent, since the component copies the tag while it is constructed
    // and OnEnable may log it before AddComponent returns.
    g_nextTag = tag;
    return n->AddComponent<T>();
  }
  std::vector<std::string> Frame() {
    // Drops whatever hooks logged since the last frame, such as the enable from an Add, so the
    // result holds this one step only.
    log.clear();
    engine.Step(1.0f / 60);
    return log;
  }
};

TEST_F(UpdateList, ComponentsWithoutHooksStillGetLifecycleAndKeepOrder) {
  Node* n = engine.CreateNode("n");
  Add<Ticker>(n, "a");
  Quiet* q = Add<Quiet>(n, "q");
  Add<Ticker>(n, "c");
  using V = std::vector<std::string>;
  // The phases run one after another over all components: every Start, then every Update, then
  // every LateUpdate. Quiet takes its place between a and c in the first phase and is absent from
  // the other two.
  EXPECT_EQ(Frame(), (V{"a start", "q start", "c start", "a update", "c update", "a late", "c late"}));
  EXPECT_EQ(Frame(), (V{"a update", "c update", "a late", "c late"}));
  // A new instance of a type already known to lack the hooks is still started, enabled and destroyed.
  log.clear();
  Quiet* late = Add<Quiet>(n, "q2");
  Add<Ticker>(n, "d");
  // OnEnable runs inside AddComponent, while Start waits for the next frame. The Ticker d logs
  // nothing here because it has no OnEnable.
  EXPECT_EQ(log, V{"q2 enable"});
  EXPECT_EQ(Frame(), (V{"q2 start", "d start", "a update", "c update", "d update", "a late", "c late", "d late"}));
  // q is left disabled and late ends up enabled again. That is why the last frame shows only a
  // destroy for q, but a disable followed by a destroy for q2.
  q->SetEnabled(false);
  late->SetEnabled(false);
  late->SetEnabled(true);
  log.clear();
  // Destroy takes effect at the end of the next frame, so both entries come after the LateUpdate
  // calls.
  Destroy(q);
  Destroy(late);
  EXPECT_EQ(Frame(), (V{"a update", "c update", "d update", "a late", "c late", "d late", "q destroy",
                        "q2 disable", "q2 destroy"}));
}

TEST_F(UpdateList, SubclassAddingUpdateIsCalledEvenAfterItsBaseWasLeftOut) {
  Node* n = engine.CreateNode("n");
  Add<Quiet>(n, "base");
  // Two frames pass with only the base type present, so the walk has already left Quiet out when
  // the subclass arrives. What was learned about the base must not be applied to the derived type.
  Frame();
  Frame();
  Add<LoudQuiet>(n, "derived");
  using V = std::vector<std::string>;
  EXPECT_EQ(Frame(), (V{"derived start", "derived update"}));
  EXPECT_EQ(Frame(), (V{"derived update"}));
}

TEST_F(UpdateList, EnabledLaterStartsThenUpdates) {
  Node* n = engine.CreateNode("n");
  Ticker* t = Add<Ticker>(n, "t");
  // Switched off before its first frame, so even Start has to wait until it is enabled.
  t->SetEnabled(false);
  Node* off = engine.CreateNode("off");
  off->SetActive(false);
  // Added to an inactive node: the component itself is enabled, but it gets no call until the node
  // is activated.
  Ticker* u = Add<Ticker>(off, "u");
  using V = std::vector<std::string>;
  EXPECT_EQ(Frame(), V{});
  EXPECT_EQ(Frame(), V{});
  t->SetEnabled(true);
  EXPECT_EQ(Frame(), (V{"t start", "t update", "t late"}));
  off->SetActive(true);
  // The start of u comes first because Start calls precede the Update walk. Within the walk t
  // still goes before u, as it was created earlier.
  EXPECT_EQ(Frame(), (V{"u start", "t update", "u update", "t late", "u late"}));
  t->SetEnabled(false);
  EXPECT_EQ(Frame(), (V{"u update", "u late"}));
  EXPECT_TRUE(u->Started());
}

TEST_F(UpdateList, DestroyedDuringTheWalkIsNotCalledAgain) {
  Node* n = engine.CreateNode("n");
  Ticker* a = Add<Ticker>(n, "a");
  Ticker* b = Add<Ticker>(n, "b");
  Add<Quiet>(n, "q");
  Ticker* c = Add<Ticker>(n, "c");
  using V = std::vector<std::string>;
  // Gets the Start calls out of the way before the victims are set.
  Frame();
  a->victim = b;
  c->victim = a;  // c destroys a, already walked this frame
  // a destroys b before the walk reaches it, so b is missing altogether. c then destroys a, whose
  // Update has already run, so a loses only its LateUpdate.
  EXPECT_EQ(Frame(), (V{"a update", "c update", "c late"}));
  EXPECT_EQ(Frame(), (V{"c update", "c late"}));
}

// Runs one action from its Update the first time it is called after the action is set.
class Actor : public Component {
 public:
  std::string tag = g_nextTag;
  std::function<void()> once;

 protected:
  void Update() override {
    g_log->push_back(tag);
    // The action is moved into a local and the member emptied before the call. It therefore runs
    // once, and the function object stays alive even when the action destroys this component.
    if (auto f = std::exchange(once, nullptr)) f();
  }
  void LateUpdate() override { g_log->push_back(tag + "+"); }
};

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  // The separator is empty for the first entry only: {"a", "b", "a+"} becomes "a b a+".
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Changes made from inside the walk, to components behind it, at it and ahead of it: the walk calls
// every component that can run when it gets there, once, in creation order.
TEST_F(UpdateList, ChangesDuringTheWalkKeepCreationOrder) {
  struct Actors {
    Node* node;
    Node* side;  // d lives here
    Actor *a, *b, *c, *d;
  };
  struct Case {
    std::string name;
    std::function<void(UpdateList&, Actors&)> setUp;  // before the frame; may set an actor's action
    // The joined log of the first and of the second frame after setUp. Frames that setUp runs
    // itself are not compared.
    std::string frame, next;
  };
  const Case cases[] = {
      {"disabled for a frame, back in its place after",
       [](UpdateList& t, Actors& x) {
         // b misses one whole frame and must then return between a and c, not at the end of the
         // walk.
         x.b->SetEnabled(false);
         t.Frame();
         x.b->SetEnabled(true);
       },
       "a b c d a+ b+ c+ d+", "a b c d a+ b+ c+ d+"},
      {"re-enabled behind the walk waits for the next frame",
       [](UpdateList& t, Actors& x) {
         x.b->SetEnabled(false);
         t.Frame();
         // When c runs, the walk has already passed b's place, so b gets no Update. LateUpdate is
         // a walk of its own that starts afterwards, which is why "b+" is expected in the same
         // frame.
         x.c->once = [&x] { x.b->SetEnabled(true); };
       },
       "a c d a+ b+ c+ d+", "a b c d a+ b+ c+ d+"},
      {"disabled and re-enabled behind the walk in one frame",
       [](UpdateList&, Actors& x) {
         // a has had its Update by now. Coming back through c must not give it a second one, yet
         // it is enabled again in time for LateUpdate.
         x.b->once = [&x] { x.a->SetEnabled(false); };
         x.c->once = [&x] { x.a->SetEnabled(true); };
       },
       "a b c d a+ b+ c+ d+", "a b c d a+ b+ c+ d+"},
      {"disabled ahead of the walk is skipped",
       [](UpdateList&, Actors& x) { x.a->once = [&x] { x.c->SetEnabled(false); }; }, "a b d a+ b+ d+",
       "a b d a+ b+ d+"},
      {"disabled and re-enabled ahead of the walk is called",
       [](UpdateList&, Actors& x) {
         // What counts is the state when the walk arrives: c is off after a and on again after b,
         // so it is called as usual.
         x.a->once = [&x] { x.c->SetEnabled(false); };
         x.b->once = [&x] { x.c->SetEnabled(true); };
       },
       "a b c d a+ b+ c+ d+", "a b c d a+ b+ c+ d+"},
      {"disables itself",
       [](UpdateList&, Actors& x) { x.b->once = [&x] { x.b->SetEnabled(false); }; }, "a b c d a+ c+ d+",
       "a c d a+ c+ d+"},
      {"object deactivated and reactivated ahead of the walk",
       [](UpdateList&, Actors& x) {
         // Only d sits on this node, so the pair of calls tests the same rule through the node's
         // active state instead of the component's enabled flag.
         x.a->once = [&x] { x.side->SetActive(false); };
         x.c->once = [&x] { x.side->SetActive(true); };
       },
       "a b c d a+ b+ c+ d+", "a b c d a+ b+ c+ d+"},
      {"object deactivated ahead",
       [](UpdateList&, Actors& x) { x.a->once = [&x] { x.side->SetActive(false); }; }, "a b c a+ b+ c+",
       "a b c a+ b+ c+"},
      {"added during the walk starts next frame, last in order",
       [](UpdateList& t, Actors& x) {
         // e joins neither walk of the frame it is added in, not even LateUpdate. Afterwards it
         // comes behind d although it shares a node with a, b and c: the order follows creation,
         // not nodes.
         x.b->once = [&t, &x] { t.Add<Actor>(x.node, "e"); };
       },
       "a b c d a+ b+ c+ d+", "a b c d e a+ b+ c+ d+ e+"},
      {"destroyed ahead of the walk",
       [](UpdateList&, Actors& x) { x.b->once = [&x] { DestroyImmediate(x.c); }; }, "a b d a+ b+ d+",
       "a b d a+ b+ d+"},
      {"destroyed behind the walk",
       [](UpdateList&, Actors& x) { x.c->once = [&x] { DestroyImmediate(x.a); }; }, "a b c d b+ c+ d+",
       "b c d b+ c+ d+"},
      {"destroys itself", [](UpdateList&, Actors& x) { x.b->once = [&x] { DestroyImmediate(x.b); }; },
       "a b c d a+ c+ d+", "a c d a+ c+ d+"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Actors x{};
    // All cases share one engine, so each builds its own nodes and destroys them at the end.
    // Anything left over would show up in the next case's frames.
    x.node = engine.CreateNode("n");
    x.side = engine.CreateNode("side");
    x.a = Add<Actor>(x.node, "a");
    x.b = Add<Actor>(x.node, "b");
    x.c = Add<Actor>(x.node, "c");
    x.d = Add<Actor>(x.side, "d");
    // Lets the four actors start and enter the walk before the case changes anything.
    Frame();
    k.setUp(*this, x);
    EXPECT_EQ(Joined(Frame()), k.frame);
    EXPECT_EQ(Joined(Frame()), k.next);
    DestroyImmediate(x.node);
    DestroyImmediate(x.side);
  }
}

// Can leave the Update walk while it has nothing to do.
class Napper : public Actor {
 public:
  // Being idle is a state apart from being enabled: it stops Update alone, and the component must
  // be both enabled and awake to get its Update.
  void Nap(bool idle) { SetUpdateIdle(idle); }
};

TEST_F(UpdateList, IdleComponentsLeaveTheUpdateWalkAndComeBackInTheirPlace) {
  struct Case {
    std::string name;
    std::function<void(UpdateList&, Actor*, Napper*, Actor*)> setUp;
    std::string frame, next;
  };
  const Case cases[] = {
      {"idle: no Update, LateUpdate still", [](UpdateList&, Actor*, Napper* b, Actor*) { b->Nap(true); },
       "a c a+ b+ c+", "a c a+ b+ c+"},
      {"woken ahead of the walk runs this frame",
       [](UpdateList& t, Actor* a, Napper* b, Actor*) {
         // b sleeps through one frame first, so it has really left the walk before a wakes it. Its
         // place is still ahead at that moment, and it runs between a and c.
         b->Nap(true);
         t.Frame();
         a->once = [b] { b->Nap(false); };
       },
       "a b c a+ b+ c+", "a b c a+ b+ c+"},
      {"woken behind the walk waits for the next frame",
       [](UpdateList& t, Actor*, Napper* b, Actor* c) {
         b->Nap(true);
         t.Frame();
         // The wake comes after b's place has been passed, so its Update has to wait a frame,
         // while LateUpdate never stopped.
         c->once = [b] { b->Nap(false); };
       },
       "a c a+ b+ c+", "a b c a+ b+ c+"},
      {"naps from its own Update", [](UpdateList&, Actor*, Napper* b, Actor*) { b->once = [b] { b->Nap(true); }; },
       "a b c a+ b+ c+", "a c a+ b+ c+"},
      {"stays idle across disable and enable",
       [](UpdateList& t, Actor*, Napper* b, Actor*) {
         // Enabling must not clear the idle state: b gets its LateUpdate back but still no Update.
         b->Nap(true);
         b->SetEnabled(false);
         t.Frame();
         b->SetEnabled(true);
       },
       "a c a+ b+ c+", "a c a+ b+ c+"},
      {"woken while disabled waits for its enable",
       [](UpdateList& t, Actor*, Napper* b, Actor*) {
         b->Nap(true);
         b->SetEnabled(false);
         // Waking changes only the idle state, so b stays out of the frame run below and rejoins
         // with the enable.
         b->Nap(false);
         t.Frame();
         b->SetEnabled(true);
       },
       "a b c a+ b+ c+", "a b c a+ b+ c+"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Node* node = engine.CreateNode("n");
    Actor* a = Add<Actor>(node, "a");
    Napper* b = Add<Napper>(node, "b");
    Actor* c = Add<Actor>(node, "c");
    Frame();
    k.setUp(*this, a, b, c);
    EXPECT_EQ(Joined(Frame()), k.frame);
    EXPECT_EQ(Joined(Frame()), k.next);
    DestroyImmediate(node);
  }
}

// A particle system is out of the walk unless it plays without looping; its time still counts then.
TEST_F(UpdateList, ParticleSystemCountsItsDurationOnlyWhilePlayingOnce) {
  Node* n = engine.CreateNode("fx");
  auto* fx = n->AddComponent<ParticleSystem>();
  // Two frames add up to 0.033 s, still below 0.04, and the third reaches 0.05. Hence the pattern
  // used below: playing after 2 frames, finished after 1 more.
  fx->SetDuration(0.04f);  // three frames of 1/60 s
  Frame();
  EXPECT_FALSE(fx->IsPlaying());
  // The frames add up over successive calls, so playingAfter(2) followed by playingAfter(1) looks
  // at the second and then the third frame since Play.
  auto playingAfter = [&](int frames) {
    for (int i = 0; i < frames; ++i) Frame();
    return fx->IsPlaying();
  };
  fx->Play();
  EXPECT_TRUE(playingAfter(2));
  EXPECT_FALSE(playingAfter(1));
  fx->SetLoop(true);
  fx->Play();
  // Ten frames are about 0.17 s, more than four times the duration, and looping keeps it playing.
  EXPECT_TRUE(playingAfter(10));
  fx->SetLoop(false);  // counts from the start again: looping did not use up its time
  EXPECT_TRUE(playingAfter(2));
  EXPECT_FALSE(playingAfter(1));
  fx->Play();
  // Uses up one of the three frames before the disable. After the next Play two more frames must
  // still leave it playing, which shows that the count began again from zero.
  EXPECT_TRUE(playingAfter(1));
  n->SetActive(false);  // a disable stops it
  n->SetActive(true);
  EXPECT_FALSE(fx->IsPlaying());
  fx->Play();
  EXPECT_TRUE(playingAfter(2));
  EXPECT_FALSE(playingAfter(1));
}

}  // namespace
