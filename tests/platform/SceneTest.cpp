/*
 * Engine, scenes, nodes, components and layers are tested here without scene files. Apart from the
 * layer lookup, each test makes its own Engine, builds a small tree in it, changes the tree and
 * checks what can still be found. Node::Create and the free DontDestroyOnLoad take no engine
 * argument, so the Engine is made before they are called. Ref handles are used where an object may
 * be destroyed, because they turn false instead of dangling.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// The count is static because it has to be read after the component itself is gone. It outlives a
// test, so a test that uses it sets it to 0 first.
class Marker : public Component {
 public:
  int destroyed = 0;
  static inline int destroyCount = 0;

 protected:
  void OnDestroy() override { ++destroyCount; }
};

TEST(Scenes, SingleSwitchDestroysEverythingButKeepAlive) {
  Engine engine;
  Marker::destroyCount = 0;
  Scene* a = engine.CreateScene("a", "Assets/Scenes/a");
  Scene* b = engine.CreateScene("b");
  Ref<Node> inA = engine.CreateNode("inA", a);
  inA->AddComponent<Marker>();
  Ref<Node> inB = engine.CreateNode("inB", b);
  Ref<Node> kept = engine.CreateNode("kept", a);
  kept->AddComponent<Marker>();
  Ref<Node> keptChild = engine.CreateNode("child", a);
  keptChild->SetParent(kept.Get());
  DontDestroyOnLoad(kept.Get());
  EXPECT_EQ(kept->GetScene(), engine.KeepAliveScene());
  EXPECT_EQ(keptChild->GetScene(), engine.KeepAliveScene());
  Scene* next = engine.CreateScene("next");
  Ref<Scene> ra = a;
  engine.SwitchTo(next);
  EXPECT_FALSE(inA);
  EXPECT_FALSE(inB);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(keptChild);
  // There are two Markers: the one on inA was destroyed with its scene and the one on kept was
  // not, so the count is 1.
  EXPECT_EQ(Marker::destroyCount, 1);
  EXPECT_EQ(engine.ActiveScene(), next);
  ASSERT_EQ(engine.Scenes().size(), 1u);
  EXPECT_EQ(engine.Find("kept/child"), keptChild.Get());
}

TEST(Scenes, NewObjectsGoToTheActiveSceneAndUnloadDestroysThem) {
  Engine engine;
  Scene* s = engine.CreateScene("s");
  EXPECT_TRUE(engine.SetActiveScene(s));
  Node* n = Node::Create("n");
  EXPECT_EQ(n->GetScene(), s);
  EXPECT_EQ(engine.FindScene("s"), s);
  Ref<Node> rn = n;
  EXPECT_TRUE(engine.UnloadScene(s));
  EXPECT_FALSE(rn);
  // Unloading the active scene leaves another one active, so the engine is not left without an
  // active scene.
  EXPECT_NE(engine.ActiveScene(), nullptr);
  EXPECT_FALSE(engine.UnloadScene(engine.KeepAliveScene()));
}

TEST(Scenes, DontDestroyOnLoadOfAChildOnlyWarns) {
  LogCapture capture;
  Engine engine;
  Node* p = Node::Create("p");
  Node* c = Node::Create("c");
  c->SetParent(p);
  DontDestroyOnLoad(c);
  EXPECT_TRUE(capture.Contains("root GameObjects"));
  // Called on a child, DontDestroyOnLoad logs a warning and leaves the child where it was.
  EXPECT_EQ(c->Parent(), p);
}

TEST(Find, ByNameOrPathAmongActiveObjects) {
  Engine engine;
  Node* ui = Node::Create("UI");
  Node* panel = Node::Create("Panel");
  panel->SetParent(ui);
  Node* btn = Node::Create("Button");
  btn->SetParent(panel);
  Node* hidden = Node::Create("Hidden");
  hidden->SetParent(ui);
  hidden->SetActive(false);
  Node* other = engine.CreateNode("Button", engine.CreateScene("second"));
  // A leading slash ties the path to a root object, so /Panel/Button finds nothing while
  // Panel/Button matches below UI. Inactive objects give null even by full path. Both Buttons are
  // active at first, and btn is the one returned.
  struct Case {
    const char* query;
    Node* want;
  } cases[] = {
      {"Button", btn},        {"UI/Panel/Button", btn},   {"/UI/Panel/Button", btn},
      {"Panel/Button", btn},  {"/Panel/Button", nullptr}, {"Hidden", nullptr},
      {"UI/Hidden", nullptr}, {"Nope", nullptr},
  };
  for (auto& c : cases) EXPECT_EQ(engine.Find(c.query), c.want) << c.query;
  btn->SetActive(false);
  EXPECT_EQ(engine.Find("Button"), other);
  EXPECT_EQ(ui->Find("Panel/Button"), btn);  // children lookup sees inactive ones
  EXPECT_EQ(ui->Find("Hidden"), hidden);
  EXPECT_EQ(ui->Find("Panel/Nope"), nullptr);
  EXPECT_EQ(btn->Path(), "UI/Panel/Button");
}

class A : public Component {};
class B : public A {};

TEST(Components, LookupsInChildrenParentAndGlobally) {
  Engine engine;
  Node* root = Node::Create("root");
  Node* mid = Node::Create("mid");
  mid->SetParent(root);
  Node* leaf = Node::Create("leaf");
  leaf->SetParent(mid);
  B* onLeaf = leaf->AddComponent<B>();
  A* onMid = mid->AddComponent<A>();
  EXPECT_EQ(root->GetComponentInChildren<A>(), onMid);
  EXPECT_EQ(root->GetComponentInChildren<B>(), onLeaf);
  EXPECT_EQ(root->GetComponentsInChildren<A>().size(), 2u);
  // The upward search begins at the node itself, so leaf's own B, which is also an A, comes before
  // the A on mid.
  EXPECT_EQ(leaf->GetComponentInParent<A>(), onLeaf);
  EXPECT_EQ(leaf->GetComponentsInParent<A>().size(), 2u);
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<A>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<A>(true), onMid);
  // Turning off mid hides leaf beneath it too, so both components drop out unless inactive ones
  // are asked for.
  EXPECT_EQ(engine.FindObjectsOfType<A>().size(), 0u);
  EXPECT_EQ(engine.FindObjectsOfType<A>(true).size(), 2u);
  mid->SetActive(true);
  onMid->SetEnabled(false);  // disabled components are still found
  EXPECT_EQ(engine.FindObjectOfType<A>(), onLeaf);
  EXPECT_EQ(mid->GetComponents<B>().size(), 0u);
  Ref<Component> rb = onLeaf;
  EXPECT_EQ(rb.As<B>().Get(), onLeaf);
  EXPECT_FALSE(Ref<Component>(onMid).As<B>());
}

TEST(Hierarchy, SetParentKeepsOrResetsTheWorldPose) {
  Engine engine;
  Node* parent = Node::Create("parent");
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Node* a = Node::Create("a");
  a->SetPosition({1, 2, 3});
  a->SetParent(parent, true);
  EXPECT_EQ(a->Position(), Vector3(1, 2, 3));
  EXPECT_EQ(a->Rotation(), Quaternion::Identity());
  // Keeping a world scale of 1 under a parent scaled by 2 means the local scale became 0.5.
  EXPECT_EQ(a->LossyScale(), Vector3(1, 1, 1));
  Node* b = Node::Create("b");
  b->SetLocalPosition({1, 0, 0});
  b->SetParent(parent, false);
  EXPECT_EQ(b->LocalPosition(), Vector3(1, 0, 0));
  // Yaw 90 maps +X to -Z; scale 2 doubles it.
  EXPECT_EQ(b->Position(), Vector3(10, 0, -2));
  EXPECT_EQ(parent->InverseTransformPoint(b->Position()), Vector3(1, 0, 0));
  EXPECT_FALSE(parent->SetParent(b));  // cycle refused
  EXPECT_EQ(parent->Parent(), nullptr);
}

TEST(Hierarchy, SiblingOrder) {
  Engine engine;
  Node* p = Node::Create("p");
  Node* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = Node::Create(std::to_string(i));
    kids[i]->SetParent(p);
  }
  kids[2]->SetAsFirstSibling();
  // The order 0, 1, 2 became 2, 0, 1 with the call above. Index 5 is past the end and is clamped
  // to the last place, giving 2, 1, 0.
  kids[0]->SetSiblingIndex(5);
  EXPECT_EQ(p->GetChild(0), kids[2]);
  EXPECT_EQ(p->GetChild(1), kids[1]);
  EXPECT_EQ(p->GetChild(2), kids[0]);
  EXPECT_EQ(kids[0]->SiblingIndex(), 2);
}

TEST(Layers, NamesAndIndices) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  for (const char* name : {"FUI", "TFUI", "BFUI", "公司内部", "MergeGame"}) {
    int l = Layers::NameToLayer(name);
    ASSERT_GE(l, 0) << name;
    EXPECT_EQ(Layers::LayerToName(l), name);
  }
  // -1 marks an unknown name and must be checked for before the result is used as a shift count in
  // a layer mask.
  EXPECT_EQ(Layers::NameToLayer("nope"), -1);
  EXPECT_EQ(Layers::LayerToName(40), "");
}

// An interface beside Component, so it sits at an offset inside the object.
struct Labelled {
  virtual ~Labelled() = default;
  int label = 7;
};
class PlainPart : public Component {};
class LabelledPart : public Component, public Labelled {};
class DerivedPart : public PlainPart {};

// Typed lookups learn each answer once per dynamic type: they must keep giving what dynamic_cast gives.
TEST(Components, TypedLookupsAnswerAsDynamicCastDoes) {
  Engine engine;
  Node* n = Node::Create("n");
  PlainPart* plain = n->AddComponent<PlainPart>();
  LabelledPart* labelled = n->AddComponent<LabelledPart>();
  DerivedPart* derived = n->AddComponent<DerivedPart>();
  // If Labelled sat at offset 0, a lookup that forgot to adjust the pointer would still pass the
  // checks below.
  ASSERT_NE(static_cast<void*>(static_cast<Labelled*>(labelled)), static_cast<void*>(labelled));
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    SCOPED_TRACE(pass);
    EXPECT_EQ(n->GetComponent<Labelled>(), static_cast<Labelled*>(labelled));
    EXPECT_EQ(n->GetComponent<Labelled>()->label, 7);
    EXPECT_EQ(n->GetComponent<DerivedPart>(), derived);
    EXPECT_EQ(n->GetComponents<PlainPart>(), (std::vector<PlainPart*>{plain, derived}));
    EXPECT_EQ(engine.FindObjectsOfType<Labelled>(), std::vector<Labelled*>{labelled});
    EXPECT_EQ(engine.FindObjectOfType<DerivedPart>(), derived);
  }
  // A second object of a type already looked up: what was learnt must belong to the type and be
  // applied to this instance, not hand back the component on n. The two nulls check the same for a
  // miss.
  Node* m = Node::Create("m");
  LabelledPart* other = m->AddComponent<LabelledPart>();
  EXPECT_EQ(m->GetComponent<Labelled>(), static_cast<Labelled*>(other));
  EXPECT_EQ(m->GetComponent<PlainPart>(), nullptr);
  EXPECT_EQ(m->GetComponent<DerivedPart>(), nullptr);
}

}  // namespace
