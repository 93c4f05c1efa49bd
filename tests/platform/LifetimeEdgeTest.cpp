// Hooks that change the world under the engine's feet: each case must leave no dangling
// object behind (the sanitizer build catches the rest).
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// A component whose lifecycle methods forward to optional callbacks, so a case can inject
// behaviour at one exact moment. An unset callback is skipped. The component passes itself in, so
// most lambdas need no captures.
class Hooked : public Component {
 public:
  std::function<void(Hooked&)> awake, enable, start, update, disable, destroy;
  int destroyed = 0;

 protected:
  void Awake() override {
    if (awake) awake(*this);
  }
  void OnEnable() override {
    if (enable) enable(*this);
  }
  void Start() override {
    if (start) start(*this);
  }
  void Update() override {
    if (update) update(*this);
  }
  void OnDisable() override {
    if (disable) disable(*this);
  }
  void OnDestroy() override {
    ++destroyed;
    if (destroy) destroy(*this);
  }
};

// The caller gets the component after it has been added, so this suits hooks that run later. An
// awake hook has to be in place before AddComponent and can't be set through here.
Hooked* Make(const char* name, Node* parent = nullptr) {
  Node* n = Node::Create(name);
  if (parent) n->SetParent(parent);
  return n->AddComponent<Hooked>();
}

// Never finishes by itself, so it goes away only when something stops it or tears down its owner.
Routine Forever() {
  for (;;) co_yield nullptr;
}

// Each case runs in its own engine for three frames and passes if nothing was logged as an error.
TEST(LifetimeEdges, HooksThatRearrangeTheWorld) {
  struct Case {
    const char* name;
    std::function<void()> setup;
  };
  std::vector<Case> cases = {
      {"child destroys its parent at once while the parent is being destroyed",
       [] {
         Hooked* p = Make("p");
         Hooked* c = Make("c", p->GetNode());
         // Re-enters destruction: the child's hook asks for its parent to be destroyed while the
         // parent's own destruction is what runs the hook.
         c->destroy = [p](Hooked&) { DestroyImmediate(p->GetNode()); };
         Destroy(p->GetNode());
       }},
      {"destroy hook creates an object and adds a component to its own dying object",
       [] {
         Hooked* p = Make("p");
         p->destroy = [](Hooked& self) {
           Make("spawned");
           EXPECT_EQ(self.AddComponent<Hooked>(), nullptr);
         };
         Destroy(p->GetNode());
       }},
      {"disable hook reparents its object out of the dying tree",
       [] {
         Hooked* p = Make("p");
         Hooked* c = Make("c", p->GetNode());
         c->disable = [](Hooked& self) { EXPECT_FALSE(self.GetNode()->SetParent(nullptr)); };
         Destroy(p->GetNode());
       }},
      {"enable hook deactivates its object",
       [] {
         Node* n = Node::Create("n");
         // Switched off first, so that the hook is in place before the object is enabled. The
         // later SetActive(true) then runs a hook that switches it off again, and the inner call
         // has to win.
         n->SetActive(false);
         Hooked* h = n->AddComponent<Hooked>();
         h->enable = [](Hooked& self) { self.GetNode()->SetActive(false); };
         n->SetActive(true);
         EXPECT_FALSE(n->ActiveInHierarchy());
       }},
      {"awake destroys itself at once",
       [] {
         Node* n = Node::Create("n");
         // The component is built by hand so that its awake hook is set before AddComponent runs
         // it.
         auto h = std::make_unique<Hooked>();
         h->awake = [](Hooked& self) { DestroyImmediate(&self); };
         n->AddComponent(std::move(h));
         EXPECT_EQ(n->GetComponent<Hooked>(), nullptr);
       }},
      {"start destroys an object made during the same start stage",
       [] {
         Hooked* a = Make("a");
         a->start = [](Hooked&) {
           Hooked* b = Make("b");
           b->start = [](Hooked& self) { DestroyImmediate(self.GetNode()); };
         };
       }},
      {"update destroys every other object at once",
       [] {
         for (int i = 0; i < 5; ++i) Make("x")->StartCoroutine(Forever());
         Hooked* killer = Make("killer");
         killer->update = [](Hooked& self) {
           // Nodes are gathered before any is destroyed, so the walk isn't disturbed. The Ref
           // handles let the loop skip a node that has gone in the meantime.
           std::vector<Ref<Node>> all;
           Engine::Current()->ForEachNode([&](Node* n) { all.emplace_back(n); });
           for (auto& r : all)
             if (r && r.Get() != self.GetNode()) DestroyImmediate(r.Get());
         };
       }},
      {"unload the active scene from an update",
       [] {
         Hooked* h = Make("h");
         h->StartCoroutine(Forever());
         h->update = [](Hooked& self) { Engine::Current()->UnloadScene(self.GetNode()->GetScene()); };
       }},
  };
  for (auto& c : cases) {
    LogCapture capture;
    {
      // The inner scope destroys the engine before the errors are counted, so errors logged during
      // teardown fail the case too.
      Engine engine;
      c.setup();
      for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    }
    EXPECT_EQ(capture.ErrorCount(), 0u) << c.name;
  }
}

Routine StopsItsParent(Coroutine* parent, int* after) {
  // Yielding first puts off the read of *parent to a later resume, when the caller has stored the
  // handle there.
  co_yield nullptr;
  Engine::Current()->StopCoroutine(*parent);
  ++*after;
}

Routine Parent(Component* host, Coroutine* self, int* after) {
  host->StartCoroutine(StopsItsParent(self, after));
  for (;;) {
    co_yield nullptr;
    ++*after;
  }
}

TEST(LifetimeEdges, RoutineStoppedByAnotherRoutine) {
  Engine engine;
  Hooked* h = Make("h");
  Coroutine parent;
  int after = 0;
  // The routine is given the address of a handle that this same statement fills in. The parent
  // adds one to the counter and the child adds one after stopping it, which makes 2; the child
  // then ends, leaving no routines.
  parent = h->StartCoroutine(Parent(h, &parent, &after));
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  EXPECT_TRUE(parent.IsDone());
  EXPECT_EQ(after, 2);  // the parent resumed once in frame 1 before the child stopped it
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

}  // namespace
