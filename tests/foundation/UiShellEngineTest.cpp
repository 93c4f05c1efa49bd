// The UI shell's engine side: popups on their own panel object, the interval component, the child
// switcher and child lookup.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "foundation/ui/PopupController.h"
#include "foundation/ui/SimpleUI.h"
#include "foundation/ui/TitleBase.h"
#include "foundation/BootComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/UI.h"
#include "views/SetUp/UI_SetUpPopup.h"

namespace {

const std::string kVestrane = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane/";

// Loads just the two packages the settings popup needs and steps a bare engine by hand, so the
// tests decide how much time passes.
class UiShellEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    fgui::UIPackage::ResetReaders();  // plain file reads of the package files
    for (const char* p : {"CommonResource", "SetUp"}) ASSERT_TRUE(fgui::UIPackage::AddPackage(kVestrane + p));
  }
  void TearDown() override { fgui::UIPackage::RemoveAllPackages(); }
  engine::Engine engine;
};

// Counts the calls of LoopImpl, the hook TitleBase runs when its interval is reached.
class CountingTitle : public TitleBase {
 public:
  int ticks = 0;

 protected:
  void LoopImpl() override { ++ticks; }
};

}  // namespace

TEST_F(UiShellEngine, PanelPopupMakesItsViewOnFirstReadAndOutlivesDisposeBriefly) {
  // In this mode the container node and its panel exist as soon as the controller is constructed;
  // the view is made by the first View() call, and later calls return the same one.
  PopupController<SetUp::UI_SetUpPopup> pc("SetUp", "SetUpPopup", CreateWay::FUI);
  ASSERT_TRUE(pc.Container);
  EXPECT_EQ(pc.Container->Name(), "Popup");
  ASSERT_TRUE(pc.panel);
  EXPECT_EQ(pc.panel->sortingOrder(), 3);
  EXPECT_FALSE(pc.view);  // made lazily
  auto v = pc.View();
  ASSERT_TRUE(v && v->m_SetUp);
  EXPECT_EQ(pc.View(), v);
  EXPECT_EQ(v->view, pc.panel->ui());

  // A Ref turns false once its node is destroyed, so this one can tell when the container goes.
  engine::Ref<engine::Node> container = pc.Container;
  // Dispose closes the view at once but removes the container after a short wait: it is still
  // there after 5 ms and gone by 25 ms.
  pc.Dispose();
  EXPECT_TRUE(v->view->IsDisposed());
  engine.Step(0.005f);
  EXPECT_TRUE(container);  // still there during the short wait
  EXPECT_FALSE(pc.panel);
  engine.Step(0.01f);
  engine.Step(0.01f);
  EXPECT_FALSE(container);
  pc.Dispose();  // closes once
}

// Closing must not go through the lazy View() path, which would build a view just to throw it
// away; the container is still removed.
TEST_F(UiShellEngine, PanelPopupClosedUnreadMakesNoView) {
  PopupController<SetUp::UI_SetUpPopup> pc("SetUp", "SetUpPopup", CreateWay::FUI);
  engine::Ref<engine::Node> container = pc.Container;
  pc.Dispose();
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_FALSE(pc.view);
  EXPECT_FALSE(container);
}

TEST_F(UiShellEngine, TitleBaseTicksWhenTheIntervalIsReached) {
  auto* node = engine::Node::Create("title");
  auto* t = node->AddComponent<CountingTitle>();
  engine.Step(0.15f);  // start, first frame: 0.15
  EXPECT_EQ(t->ticks, 0);
  engine.Step(0.15f);  // 0.30 >= 0.2
  EXPECT_EQ(t->ticks, 1);
  EXPECT_EQ(t->deltaDuration, 0.f);
  // The count restarts from 0 and the extra 0.1 is dropped. If it were carried over, this step
  // would reach 0.25 and tick again.
  engine.Step(0.15f);
  EXPECT_EQ(t->ticks, 1);
}

TEST_F(UiShellEngine, WidgetSwitcherShowsExactlyOneValidChild) {
  // Placed by a template, as only scenes place it: its fields are set before it is created.
  engine::ComponentRegistry registry;
  engine::RegisterPlatformComponents(registry);
  // The template names WidgetSwitcher, so the boot types have to be registered before it is
  // parsed.
  RegisterBootComponentTypes(registry);
  // The active flags are the reverse of what DefaultIndex 1 asks for, so the states checked below
  // can only come from the switcher.
  const char* text = R"({"format": "morvenfold-template", "version": 1, "root": {"name": "switcher",
    "components": [{"type": "WidgetSwitcher", "DefaultIndex": 1,
                    "transforms": [{"ref": "page0"}, {"ref": "page1"}, {"ref": "page2"}]}],
    "children": [{"name": "page0"}, {"name": "page1", "active": false}, {"name": "page2"}]}})";
  std::string error;
  auto tpl = engine::SceneDocument::Parse(text, "switcher", engine::SceneDocument::Kind::Template, registry, error);
  ASSERT_TRUE(tpl) << error;
  engine::Node* host = tpl->Build(engine, engine.ActiveScene()).front();
  auto* sw = host->GetComponent<SimpleUI_Kv::WidgetSwitcher>();
  ASSERT_TRUE(sw);
  std::vector<engine::Node*> kids = host->Children();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(sw->ActiveIndex(), 1) << "the default is shown when it is created, before any frame";
  EXPECT_FALSE(kids[0]->ActiveSelf());
  EXPECT_TRUE(kids[1]->ActiveSelf());
  EXPECT_FALSE(kids[2]->ActiveSelf());
  engine.Step(0.02f);
  EXPECT_EQ(sw->ActiveIndex(), 1);

  // Switched on behind the switcher's back to show that asking for the index already active
  // returns early and does not tidy up the other children.
  kids[2]->SetActive(true);
  sw->SetActiveIndex(1);  // already active: nothing changes
  EXPECT_TRUE(kids[2]->ActiveSelf());
  // Three children allow the indices 0 to 2; anything beyond is ignored and the current page
  // stays.
  sw->SetActiveIndex(3);  // out of range
  EXPECT_EQ(sw->ActiveIndex(), 1);
  sw->SetActiveIndex(2);
  EXPECT_EQ(sw->ActiveIndex(), 2);
  EXPECT_FALSE(kids[0]->ActiveSelf());
  EXPECT_FALSE(kids[1]->ActiveSelf());
  EXPECT_TRUE(kids[2]->ActiveSelf());

  std::vector<bool> raised;
  auto id = sw->EvtEnable.Subscribe([&](bool on) { raised.push_back(on); });
  sw->SetEnabled(false);
  sw->SetEnabled(true);
  // The lambda refers to a local vector while the engine outlives the test body, so it has to be
  // disconnected before the body ends.
  sw->EvtEnable.Unsubscribe(id);
  EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(UiShellEngine, FindComponentInChildrenSkipsInactiveObjects) {
  auto* root = engine::Node::Create("root");
  auto* a = engine::Node::Create("a");
  a->SetParent(root);
  auto* target = engine::Node::Create("target");
  target->SetParent(a);
  auto* title = target->AddComponent<CountingTitle>();
  using SimpleUI_Kv::Utils;
  // The name is searched at any depth: target sits two levels below root. A matching name without
  // the requested component gives null, as does a name that is not there.
  EXPECT_EQ(Utils::FindComponentInChildren<CountingTitle>(root, "target"), title);
  EXPECT_EQ(Utils::FindComponentInChildren<SimpleUI_Kv::WidgetSwitcher>(root, "target"), nullptr);
  EXPECT_EQ(Utils::FindComponentInChildren<CountingTitle>(root, "missing"), nullptr);
  EXPECT_EQ(Utils::FindComponentInChildrenByPath<CountingTitle>(root, "a/target"), title);
  EXPECT_EQ(Utils::FindComponentInChildrenByPath<CountingTitle>(root, "a/none"), nullptr);
  // Only the target is switched off and its parents stay active, so its own state is enough to
  // hide it from the search.
  target->SetActive(false);
  EXPECT_EQ(Utils::FindComponentInChildren<CountingTitle>(root, "target"), nullptr);
}

TEST_F(UiShellEngine, ContextManagerPeeksNothingAndCanvasGroupIsAddedOnce) {
  SimpleUI_Kv::ContextManager cm;
  EXPECT_EQ(cm.PeekOrNull(), nullptr);
  // A local panel with empty hooks, enough to create the component and reach its canvas group.
  struct Panel : SimpleUI_Kv::BasePanel {
    void OnEnter() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnExit() override {}
  };
  auto* p = engine::Node::Create("panel")->AddComponent<Panel>();
  cm.Push(p);
  EXPECT_EQ(cm.PeekOrNull(), nullptr);
  auto* g = p->CanvasGroup();
  ASSERT_NE(g, nullptr);
  // The first call adds the group and later calls must find that same one, so callers can ask for
  // it repeatedly without piling up components.
  EXPECT_EQ(p->CanvasGroup(), g);
}
#endif
