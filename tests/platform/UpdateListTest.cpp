// Components without per-frame hooks leave the frame's walk; the others keep every callback rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;
std::string g_nextTag;  // the tag of the next component made, known before its hooks run

// Only lifecycle hooks, no Update or LateUpdate.
class Quiet : public Component {
 public:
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
    g_nextTag = tag;
    return n->AddComponent<T>();
  }
  std::vector<std::string> Frame() {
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
  EXPECT_EQ(Frame(), (V{"a start", "q start", "c start", "a update", "c update", "a late", "c late"}));
  EXPECT_EQ(Frame(), (V{"a update", "c update", "a late", "c late"}));
  // A new instance of a type already known to lack the hooks is still started, enabled and destroyed.
  log.clear();
  Quiet* late = Add<Quiet>(n, "q2");
  Add<Ticker>(n, "d");
  EXPECT_EQ(log, V{"q2 enable"});
  EXPECT_EQ(Frame(), (V{"q2 start", "d start", "a update", "c update", "d update", "a late", "c late", "d late"}));
  q->SetEnabled(false);
  late->SetEnabled(false);
  late->SetEnabled(true);
  log.clear();
  Destroy(q);
  Destroy(late);
  EXPECT_EQ(Frame(), (V{"a update", "c update", "d update", "a late", "c late", "d late", "q destroy",
                        "q2 disable", "q2 destroy"}));
}

TEST_F(UpdateList, SubclassAddingUpdateIsCalledEvenAfterItsBaseWasLeftOut) {
  Node* n = engine.CreateNode("n");
  Add<Quiet>(n, "base");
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
  t->SetEnabled(false);
  Node* off = engine.CreateNode("off");
  off->SetActive(false);
  Ticker* u = Add<Ticker>(off, "u");
  using V = std::vector<std::string>;
  EXPECT_EQ(Frame(), V{});
  EXPECT_EQ(Frame(), V{});
  t->SetEnabled(true);
  EXPECT_EQ(Frame(), (V{"t start", "t update", "t late"}));
  off->SetActive(true);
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
  Frame();
  a->victim = b;
  c->victim = a;  // c destroys a, already walked this frame
  EXPECT_EQ(Frame(), (V{"a update", "c update", "c late"}));
  EXPECT_EQ(Frame(), (V{"c update", "c late"}));
}

}  // namespace
