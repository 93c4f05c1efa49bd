/*
 * Scene and template JSON is written into a temporary asset folder, loaded through SceneLoader,
 * and the resulting objects, events and log lines are checked. Scene loads are asynchronous:
 * LoadSceneAsync only returns an operation, which moves forward as the tests call engine.Step.
 * LoadTemplate and Instantiate give their result at once. Probe is registered next to the platform
 * components and records what it could see in Awake, so a test can tell whether fields,
 * references, siblings and placement were ready by then. The fixture gives each test its own
 * folder, engine, assets and loader, while the component registry is shared.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "platform/assets/Assets.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

namespace {

// A game-like component: what it saw when it woke.
class Probe : public Component {
public:
  std::string label;
  int count = 0;
  std::vector<float> weights;
  Ref<Node> target;
  Ref<BoxCollider> box;
  Vector3 offset;

  // Snapshots taken in Awake and left out of the registry, so a file cannot set them. They still
  // show a gap at wake time if the loader fills it later, which the live fields would hide.
  std::string awakeLabel;
  Vector3 awakePosition;
  bool awakeSawTarget = false;
  bool awakeSawSibling = false;
  std::string awakeName;

protected:
  void Awake() override {
    awakeLabel = label;
    awakePosition = GetNode()->Position();
    awakeSawTarget = static_cast<bool>(target);
    awakeSawSibling = GetNode()->GetComponent<BoxCollider>() != nullptr;
    awakeName = GetNode()->Name();
  }
};

// The lambda fills the static on the first call. It then lives until the process ends, so it
// outlasts each fixture's loader that is handed it.
ComponentRegistry& TestRegistry() {
  static ComponentRegistry r = [] {
    ComponentRegistry reg;
    RegisterPlatformComponents(reg);
    // These strings are matched against a component's "type" and keys in the JSON, so renaming one
    // means changing the texts below that use it.
    reg.Register<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("weights", &Probe::weights)
        .Field("target", &Probe::target)
        .Field("box", &Probe::box)
        .Field("offset", &Probe::offset);
    return reg;
  }();
  return r;
}

// Shop lists its Probe before the BoxCollider that the Probe's "box" refers to, so the reference
// can only be filled once the later component exists. The "target" path runs through the inactive
// 区域1Tree. References in a scene start at the name of a root object, as in Town/Shop.
const char* kTown = R"({
  "format": "morvenfold-scene", "version": 1,
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "depth": 2, "cullingMask": ["Default", "公司内部"], "clearFlags": "Depth",
                     "fieldOfView": 40}]},
    {"name": "Town", "layer": "公司内部",
     "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "AudioSource", "clip": "Assets/Package/Sound/bgm.mp3", "loop": true, "volume": 0.5}],
     "children": [
       {"name": "区域1Tree", "active": false, "children": [{"name": "商店"}]},
       {"name": "Shop", "transform": {"position": [1, 0, 0]},
        "components": [
          {"type": "Probe", "label": "first", "count": 3, "weights": [0.5, 1], "target": {"ref": "Town/区域1Tree/商店"},
           "offset": [1, 2, 3], "box": {"ref": "Town/Shop"}},
          {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true, "enabled": false}
        ]}
     ]}
  ]
})";

// References in a template are relative to its root: "Icon" is a child of Reward, and the path
// does not begin with Reward.
const char* kReward = R"({
  "format": "morvenfold-template", "version": 1,
  "root": {"name": "Reward", "transform": {"position": [5, 0, 0]},
           "components": [{"type": "Probe", "label": "tpl", "target": {"ref": "Icon"}}],
           "children": [{"name": "Icon", "components": [{"type": "SphereCollider", "radius": 2}]}]}
})";

class SceneFiles : public ::testing::Test {
protected:
  SceneFiles() : loader(engine, assets, TestRegistry()) { assets.SetRoot(root.Path()); }
  void Write(const std::string& rel, const std::string& text) { iotest::WriteFile(root.Path() / rel, text); }
  // Steps until the operation is done; returns the number of frames it took.
  int RunUntilDone(const std::shared_ptr<SceneLoadOperation>& op) {
    int frames = 0;
    // The cap of 10 frames keeps an operation that does not finish from hanging the run. Reaching
    // it is not reported, so a caller has to check IsDone to tell.
    while (!op->IsDone() && frames < 10) {
      engine.Step(0.02f);
      ++frames;
    }
    return frames;
  }

  // Members are constructed in this order and destroyed in reverse. loader must come after engine
  // and assets because it is built from them, and with root first the temporary folder goes only
  // after the objects that work on it.
  iotest::TempDir root;
  Engine engine;
  Assets assets;
  SceneLoader loader;
};

}  // namespace

TEST_F(SceneFiles, SceneBuildsTreeTransformsComponentsAndReferencesBeforeAwake) {
  Write("Scenes/Town.scene", kTown);
  auto op = loader.LoadSceneAsync("Assets/Scenes/Town", LoadSceneMode::Single);
  RunUntilDone(op);
  ASSERT_TRUE(op->IsDone());
  // These checks are fatal because a failed load gives a null scene, and the code below
  // dereferences it.
  ASSERT_FALSE(op->Failed()) << op->Error();
  Scene* scene = op->GetScene();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->Name(), "Town");
  EXPECT_EQ(scene->Path(), "Assets/Scenes/Town.scene");
  EXPECT_EQ(engine.ActiveScene(), scene);
  ASSERT_EQ(scene->RootCount(), 2u);

  Node* town = engine.Find("Town");
  ASSERT_TRUE(town);
  EXPECT_EQ(town->Layer(), Layers::NameToLayer("公司内部"));
  EXPECT_EQ(town->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(town->LocalScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(town->LocalEulerAngles().y, 90.0f, 1e-3f);
  ASSERT_EQ(town->ChildCount(), 2u);
  EXPECT_FALSE(town->GetChild(0)->ActiveSelf());
  EXPECT_EQ(town->GetChild(1)->Name(), "Shop");

  auto* audio = town->GetComponent<AudioSource>();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->Clip(), "Assets/Package/Sound/bgm.mp3");
  EXPECT_TRUE(audio->Loop());
  EXPECT_FLOAT_EQ(audio->Volume(), 0.5f);

  Node* shop = town->Find("Shop");
  auto* probe = shop->GetComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->label, "first");
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->weights, (std::vector<float>{0.5f, 1.0f}));
  // The path crosses an inactive object: both the loader's references and Node::Find have to see
  // those, unlike Engine::Find, which skips them.
  EXPECT_EQ(probe->target.Get(), town->Find("区域1Tree/商店"));
  EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
  EXPECT_EQ(probe->box.Get(), shop->GetComponent<BoxCollider>());
  // Awake ran with the fields set, the sibling component present and the object placed.
  EXPECT_EQ(probe->awakeLabel, "first");
  EXPECT_TRUE(probe->awakeSawTarget);
  EXPECT_TRUE(probe->awakeSawSibling);
  // This is a world position, so Town must be placed first as well. Shop's local (1, 0, 0) is
  // doubled by Town's scale to (2, 0, 0), turned by its 90 degree yaw to (0, 0, -2) and moved by
  // (1, 2, 3), which gives (1, 2, 1).
  EXPECT_EQ(probe->awakePosition, shop->Position());
  auto* box = shop->GetComponent<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->Enabled());
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Size(), Vector3(2, 2, 2));

  Node* cam = engine.Find("Main Camera");
  auto* camera = cam->GetComponent<Camera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->Depth(), 2.0f);
  // The mask holds one bit per listed layer: Default is layer 0 and gives 1 << 0 = 1, and the
  // other name sets the bit of its own index.
  EXPECT_EQ(camera->CullingMask(), (1 << 0) | (1 << Layers::NameToLayer("公司内部")));
  EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::Depth);
  EXPECT_EQ(camera->FieldOfView(), 40.0f);
  EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(SceneFiles, AsyncLoadCompletesInALaterFrameWithProgress) {
  Write("Scenes/Town.scene", kTown);
  int completions = 0;
  Scene* loadedEvent = nullptr;
  loader.SceneLoaded.Subscribe([&](Scene* s, LoadSceneMode) { loadedEvent = s; });
  auto op = loader.LoadSceneAsync("Assets/Scenes/Town", LoadSceneMode::Additive);
  op->Completed.Subscribe([&](AsyncOperation&) { ++completions; });
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(op->Progress(), 0.0f);
  EXPECT_EQ(engine.Find("Town"), nullptr);

  // The first step leaves the load part-way: progress lies strictly between 0 and 1, and no
  // half-built tree can be found.
  engine.Step(0.02f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_GT(op->Progress(), 0.0f);
  EXPECT_LT(op->Progress(), 1.0f);
  EXPECT_EQ(engine.Find("Town"), nullptr);

  engine.Step(0.02f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(loadedEvent, op->GetScene());
  EXPECT_TRUE(engine.Find("Town"));
}

TEST_F(SceneFiles, LoadStartedDuringTheSceneLoadStageStillWaitsForALaterFrame) {
  Write("Scenes/A.scene", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "a"}]})");
  Write("Scenes/B.scene", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "b"}]})");
  std::shared_ptr<SceneLoadOperation> second;
  std::int64_t secondStarted = -1;
  auto first = loader.LoadSceneAsync("Assets/Scenes/A", LoadSceneMode::Additive);
  // This runs inside the Step that finishes scene A, so B is requested in the middle of a frame. A
  // loader that took up new requests in the same pass would start B too early.
  first->Completed.Subscribe([&](AsyncOperation&) {
    second = loader.LoadSceneAsync("Assets/Scenes/B", LoadSceneMode::Additive);
    secondStarted = engine.FrameCount();
  });
  RunUntilDone(first);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->IsDone());
  RunUntilDone(second);
  EXPECT_TRUE(second->IsDone());
  // At least two frames must pass after the request: if B was requested at frame count 2, the
  // count has to be 4 or more by now.
  EXPECT_GT(engine.FrameCount(), secondStarted + 1);
  EXPECT_TRUE(engine.Find("a"));
  EXPECT_TRUE(engine.Find("b"));
}

TEST_F(SceneFiles, SingleModeDestroysEverythingButKeepAliveObjects) {
  Write("Scenes/A.scene", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "a", "children": [{"name": "a1"}]}]})");
  Write("Scenes/B.scene", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "b"}]})");
  Write("Scenes/C.scene", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c"}]})");
  RunUntilDone(loader.LoadSceneAsync("Assets/Scenes/A", LoadSceneMode::Single));
  RunUntilDone(loader.LoadSceneAsync("Assets/Scenes/B", LoadSceneMode::Additive));
  // A Ref turns false once its object is destroyed, so these can be tested after the switch, when
  // raw pointers would dangle. a1 shows that destruction reaches children too.
  Ref<Node> a = engine.Find("a"), a1 = engine.Find("a/a1"), b = engine.Find("b");
  Node* persistent = engine.CreateNode("versionUpdate");
  engine.DontDestroyOnLoad(persistent);
  Ref<Node> kept = persistent;
  Ref<Node> loose = engine.CreateNode("loose");
  ASSERT_TRUE(a && a1 && b && loose);

  auto op = loader.LoadSceneAsync("Assets/Scenes/C", LoadSceneMode::Single);
  engine.Step(0.02f);
  EXPECT_TRUE(a && b && loose);  // nothing goes before the load completes
  RunUntilDone(op);
  EXPECT_FALSE(a);
  EXPECT_FALSE(a1);
  EXPECT_FALSE(b);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(engine.Find("c"));
  // Only C is counted: the kept object lives on in a scene that Scenes() does not list.
  EXPECT_EQ(engine.Scenes().size(), 1u);
  EXPECT_EQ(engine.ActiveScene(), op->GetScene());
}

TEST_F(SceneFiles, UnloadRemovesTheSceneInALaterFrame) {
  Write("Scenes/A.scene", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "a"}]})");
  auto load = loader.LoadSceneAsync("Assets/Scenes/A", LoadSceneMode::Additive);
  RunUntilDone(load);
  Ref<Node> a = engine.Find("a");
  std::string unloaded;
  loader.SceneUnloaded.Subscribe([&](const std::string& name) { unloaded = name; });
  // The request alone destroys nothing. The next step does the work, where a load needs two steps.
  auto op = loader.UnloadSceneAsync(load->GetScene());
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(a);
  engine.Step(0.02f);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(a);
  EXPECT_EQ(unloaded, "A");
  // The finished load operation outlives its scene and then gives null, so code still holding it
  // gets no dangling pointer.
  EXPECT_EQ(load->GetScene(), nullptr);
}

TEST_F(SceneFiles, TemplateInstantiatesAtAPoseUnderAParentOrAtTheRoot) {
  Write("Package/Prefabs/Reward.prefab", kReward);
  auto tpl = loader.LoadTemplate("Assets/Package/Prefabs/Reward");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(loader.LoadTemplate("Assets/Package/Prefabs/Reward"), tpl);  // kept

  Node* parent = engine.CreateNode("Parent");
  parent->SetPosition({10, 0, 0});
  // The given pose is in world space even with a parent: under Parent at x = 10 the clone ends at
  // x = 1, so its local x is -9. The template's own position is not used.
  Node* a = loader.Instantiate(*tpl, Vector3(1, 2, 3), Quaternion::Euler(0, 180, 0), parent);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name(), "Reward(Clone)");
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(a->Position(), Vector3(1, 2, 3));
  auto* probe = a->GetComponent<Probe>();
  EXPECT_EQ(probe->awakePosition, Vector3(1, 2, 3));  // placed before it woke
  EXPECT_EQ(probe->awakeName, "Reward(Clone)");
  EXPECT_EQ(probe->target.Get(), a->Find("Icon"));
  EXPECT_TRUE(a->Find("Icon")->GetComponent<SphereCollider>());

  Node* b = loader.Instantiate(*tpl, parent);  // the template's local pose under the parent
  EXPECT_EQ(b->LocalPosition(), Vector3(5, 0, 0));
  // 10 from Parent plus 5 from the template. Without a parent, as for c, the 5 is the world
  // position itself.
  EXPECT_EQ(b->Position(), Vector3(15, 0, 0));
  Node* c = loader.Instantiate(*tpl);
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(c->GetScene(), engine.ActiveScene());
  EXPECT_EQ(c->Position(), Vector3(5, 0, 0));
  EXPECT_NE(c->GetComponent<Probe>()->target.Get(), probe->target.Get());  // each copy points into itself
}

TEST_F(SceneFiles, BadFilesFailWithOneErrorLineNamingFileAndProblem) {
  // Each row is a scene that must be refused, with a piece of the message it must log. Locations
  // in messages spell out the route with indices counted from 0, as in objects[0]
  // "Door"/children[0] "Knob" components[0].
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* problem;
  } cases[] = {
      {"Missing", nullptr, "not found"},
      {"Malformed", R"({"format": "morvenfold-scene", "version": 1, "objects": [)", "malformed JSON"},
      {"NotObject", "[]", "must hold a JSON object"},
      {"WrongFormat", R"({"format": "morvenfold-template", "version": 1, "root": {"name": "x"}})", "\"format\""},
      {"WrongVersion", R"({"format": "morvenfold-scene", "version": 7, "objects": []})", "\"version\""},
      {"UnknownTop", R"({"format": "morvenfold-scene", "version": 1, "objects": [], "extra": 1})", "unknown key 'extra'"},
      {"NoName", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"active": true}]})", "objects[0]: an object needs"},
      {"SlashName", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "a/b"}]})", "cannot contain '/'"},
      {"UnknownType", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "Door", "children": [{"name": "Knob", "components": [{"type": "Dor"}]}]}]})",
       "objects[0] \"Door\"/children[0] \"Knob\" components[0]: unknown component type 'Dor'"},
      {"UnknownField", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Camera", "fov": 3}]}]})",
       "Camera: unknown field 'fov'"},
      {"BadValue", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Camera", "depth": "deep"}]}]})",
       "field 'depth': expected a number"},
      {"BadVector", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "BoxCollider", "size": [1, 2]}]}]})",
       "field 'size': expected [x, y, z]"},
      {"BadRef", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Probe", "target": {"ref": "c/nothing"}}]}]})",
       "reference 'c/nothing' names no object"},
      {"RefWithoutComponent", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Probe", "box": {"ref": "c"}}]}]})",
       "reference 'c' names an object without a component"},
      {"BadRefShape", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Probe", "target": "c"}]}]})",
       "expected {\"ref\": PATH} or null"},
      {"BadLayer", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "layer": "Nope"}]})", "unknown layer 'Nope'"},
      {"BadMaskLayer", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Camera", "cullingMask": ["Nope"]}]}]})",
       "unknown layer 'Nope'"},
      {"BothRotations", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "transform": {"euler": [0,0,0], "quaternion": [0,0,0,1]}}]})",
       "not both"},
      {"BadTransformKey", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "transform": {"pos": [0,0,0]}}]})",
       "unknown transform key 'pos'"},
      {"ZeroQuaternion", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "transform": {"quaternion": [0,0,0,0]}}]})",
       "must not be zero"},
      {"BadEnabled", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "Camera", "enabled": 1}]}]})",
       "\"enabled\" must be true or false"},
      {"BadDirection", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "c", "components": [{"type": "CapsuleCollider", "direction": 4}]}]})",
       "expected 0, 1 or 2"},
      {"LateBad", R"({"format": "morvenfold-scene", "version": 1, "objects": [{"name": "good"}, {"name": "c", "components": [{"type": "Probe", "count": 1.5}]}]})",
       "field 'count': expected an integer"},
  };
  for (const auto& c : cases) {
    std::string rel = std::string("Scenes/") + c.name + ".scene";
    if (c.text) Write(rel, c.text);
    LogCapture log;
    std::size_t scenesBefore = engine.Scenes().size();
    auto op = loader.LoadSceneAsync(std::string("Assets/Scenes/") + c.name, LoadSceneMode::Additive);
    RunUntilDone(op);
    EXPECT_TRUE(op->IsDone()) << c.name;
    EXPECT_TRUE(op->Failed()) << c.name;
    EXPECT_EQ(op->GetScene(), nullptr) << c.name;
    // A refused file must leave nothing behind. In LateBad the first object, "good", is valid and
    // the error sits in the second, where count is 1.5, so a loader that kept what it had built so
    // far would leave "good" in the engine.
    EXPECT_EQ(engine.Scenes().size(), scenesBefore) << c.name;
    EXPECT_EQ(engine.Find("good"), nullptr) << c.name;
    // Fatal, because calling back() on an empty list is undefined. A failure here also skips the
    // remaining rows.
    ASSERT_EQ(log.ErrorCount(), 1u) << c.name;
    std::string line = log.Lines().back().text;
    EXPECT_NE(line.find(std::string("Assets/Scenes/") + c.name), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST_F(SceneFiles, BadTemplateGivesNullAndAnErrorLine) {
  Write("Package/Prefabs/Two.prefab", R"({"format": "morvenfold-template", "version": 1})");
  LogCapture log;
  EXPECT_EQ(loader.LoadTemplate("Assets/Package/Prefabs/Two"), nullptr);
  EXPECT_EQ(loader.LoadTemplate("Assets/Package/Prefabs/None"), nullptr);
  EXPECT_EQ(log.ErrorCount(), 2u);
  EXPECT_TRUE(log.Contains("Template Assets/Package/Prefabs/Two: a template needs a \"root\""));
  EXPECT_TRUE(log.Contains("Template Assets/Package/Prefabs/None"));
}

TEST_F(SceneFiles, DeepNestingFailsWithOneErrorLine) {
  // Builds a chain of the given depth: levels - 1 objects called a, then b innermost. For 3 that
  // is a/a/b, with one "]}" closing each a and a last "]}" closing the objects array and the file.
  auto nested = [](int levels) {
    std::string text = R"({"format": "morvenfold-scene", "version": 1, "objects": [)";
    for (int i = 0; i < levels - 1; ++i) text += R"({"name": "a", "children": [)";
    text += R"({"name": "b"})";
    for (int i = 0; i < levels - 1; ++i) text += "]}";
    return text + "]}";
  };
  // 100 and 101 sit on either side of the limit. 20000 is far past it and must end in the same
  // error, where unbounded recursion could run out of stack.
  Write("Scenes/Deep100.scene", nested(100));
  Write("Scenes/Deep101.scene", nested(101));
  Write("Scenes/Deep20000.scene", nested(20000));
  auto ok = loader.LoadSceneAsync("Assets/Scenes/Deep100", LoadSceneMode::Additive);
  RunUntilDone(ok);
  EXPECT_FALSE(ok->Failed());
  EXPECT_NE(engine.Find("b"), nullptr);
  for (const char* name : {"Deep101", "Deep20000"}) {
    LogCapture log;
    auto op = loader.LoadSceneAsync(std::string("Assets/Scenes/") + name, LoadSceneMode::Additive);
    RunUntilDone(op);
    EXPECT_TRUE(op->Failed()) << name;
    ASSERT_EQ(log.ErrorCount(), 1u) << name;
    const std::string line = log.Lines().back().text;
    // Only the start of the route is compared. The printed line is cut to 200 characters because a
    // route this deep would swamp the test output.
    EXPECT_NE(line.find(std::string("Scene Assets/Scenes/") + name + ": objects[0] \"a\"/children[0] \"a\""),
              std::string::npos)
        << line.substr(0, 200);
    EXPECT_NE(line.find("objects nested deeper than 100 levels"), std::string::npos) << line.substr(0, 200);
  }
}
