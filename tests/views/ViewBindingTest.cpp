// The generated view classes bound against the real packages and against hand-made components.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "foundation/ui/UiPackageList.h"
#include "platform/core/Errors.h"
#include "platform/ui/UI.h"
#include "views/CloudLoading/UI_CloudLoading.h"
#include "views/MainPage/UI_MainTabWidget.h"
#include "views/OnlineReward/UI_BtnOnlineIcon.h"
#include "views/Top/UI_CoinsEffect.h"
#include "views/Top/UI_TopNav.h"
#include "views/Turntable/UI_Get_AReward.h"
#include "views/ViewRegistry.h"

namespace {

const std::string kAssets = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";

// A failed ASSERT leaves only the function it stands in, so this helper must return void; SetUp
// calls it last, and a fatal failure during SetUp keeps the test body from running.
void RegisterAll() { ASSERT_TRUE(RegisterUiPackages(kAssets, true)); }

// Packages are registered anew for each test and all removed after it, so a test may remove one
// without harm to the next.
class Views : public ::testing::Test {
 protected:
  void SetUp() override {
    fgui::UIPackage::ResetReaders();  // plain file reads of the package files
    RegisterAll();
  }
  void TearDown() override { fgui::UIPackage::RemoveAllPackages(); }
};

// Counts the views below this one at every depth: one for each direct nested view, plus that
// view's own subtree. A view with two nested views, one of which holds three more, gives 2 + 3 =
// 5. A nested view that no registry row recognises still counts as one but is not descended into.
int CountNested(const ViewClassInfo& info, const UiView& view) {
  int n = 0;
  for (const auto& nested : info.nestedViews(view)) {
    ++n;
    for (const auto& row : AllViewClasses())
      if (row.isInstance(*nested)) {
        // The break keeps a view's subtree from being added twice should a later row match it too.
        n += CountNested(row, *nested);
        break;
      }
  }
  return n;
}

const ViewClassInfo& Row(const std::string& pkg, const std::string& cls) {
  for (const auto& r : AllViewClasses())
    if (r.package == pkg && r.className == cls) return r;
  throw std::runtime_error("no view class " + pkg + "::" + cls);
}

// Builds a root outside any package, so a test decides exactly which children a bind finds; an
// empty list gives a root on which every lookup by name fails.
std::shared_ptr<fgui::GComponent> Component(std::vector<std::shared_ptr<fgui::GObject>> children) {
  auto c = std::make_shared<fgui::GComponent>();
  for (auto& ch : children) c->AddChild(ch);
  return c;
}

// T sets the object's run-time type, which is what a bind's cast tests, while the name is what its
// lookup matches.
template <class T>
std::shared_ptr<T> Named(const std::string& name) {
  auto o = std::make_shared<T>();
  o->SetName(name);
  return o;
}

}  // namespace

// Every class: its component is made from its URL and binds every member, none left null.
TEST_F(Views, EveryGeneratedClassBindsItsPackageComponentFully) {
  const auto& all = AllViewClasses();
  ASSERT_EQ(all.size(), 260u);
  // The loop checks each class against its own registry count; the sum pins the total as well, so
  // both numbers here change when a package gains or loses a bound member.
  int members = 0;
  for (const auto& info : all) {
    SCOPED_TRACE(std::string(info.package) + "::" + info.className);
    std::shared_ptr<fgui::GComponent> root;
    ASSERT_NO_THROW(root = info.createComponent());
    ASSERT_TRUE(root);
    std::shared_ptr<UiView> view;
    ASSERT_NO_THROW(view = info.construct(root));
    // The view wraps the very component it was given, not a copy.
    EXPECT_EQ(view->asCom(), root);
    EXPECT_EQ(info.boundMembers(*view), info.memberCount);
    members += info.memberCount;
  }
  EXPECT_EQ(members, 1298);
}

TEST_F(Views, NestedViewCountsOfTheLargeTrees) {
  const std::map<std::pair<std::string, std::string>, int> expected = {
      {{"MainPage", "UI_MainTabWidget"}, 24},      {{"Top", "UI_TopNav"}, 9},
      {{"VersionUpdate", "UI_VersionUpdate"}, 5},  {{"CloudLoading", "UI_CloudLoading"}, 3},
      {{"Popup", "UI_DelvieryManBiographyPanel"}, 8}, {{"OnlineDuration", "UI_OnlineDurationPopup"}, 8},
      {{"OnlineReward", "UI_OnlineRewardWindow"}, 8}};
  for (const auto& [key, count] : expected) {
    const auto& info = Row(key.first, key.second);
    auto view = info.construct(info.createComponent());
    EXPECT_EQ(CountNested(info, *view), count) << key.second;
  }
}

TEST_F(Views, BothUrlFormsResolveToTheSameItem) {
  auto byId = fgui::UIPackage::CreateObjectFromURL(Top::UI_TitleCompanyGold::URL);
  auto byName = fgui::UIPackage::CreateObjectFromURL("ui://Top/TitleCompanyGold");
  ASSERT_TRUE(byId);
  ASSERT_TRUE(byName);
  EXPECT_EQ(byId->resourceURL(), byName->resourceURL());
  EXPECT_TRUE(fgui::UIPackage::CreateObjectFromURL("ui://Animation/Lv1Takeout"));
  EXPECT_TRUE(fgui::UIPackage::CreateObjectFromURL("ui://MainPage/升级"));
  // An unknown item gives null and does not throw.
  EXPECT_FALSE(fgui::UIPackage::CreateObjectFromURL("ui://Top/NoSuchItem"));
}

TEST_F(Views, RepeatedNamesAndSharedComponentTypes) {
  auto coins = Top::UI_CoinsEffect::CreateInstance();
  ASSERT_TRUE(coins->m_coins);
  ASSERT_TRUE(coins->m_coins_2);
  // A child and a transition are both called "coins". Children bind first, so the child keeps the
  // plain field name and the transition takes the suffix.
  EXPECT_EQ(coins->m_coins, coins->view->GetChild("coins"));
  EXPECT_EQ(coins->m_coins_2, coins->view->GetTransition("coins"));

  auto top = Top::UI_TopNav::CreateInstance();
  ASSERT_TRUE(top->m_enlarge && top->m_TitleCompanyPlayerLevel);
  // Each nested member gets a view of its own around its own child, so the equally named buttons
  // inside the two are different objects.
  EXPECT_NE(top->m_enlarge->view, top->m_TitleCompanyPlayerLevel->view);
  EXPECT_NE(top->m_enlarge->m_BtnUpgrade, top->m_TitleCompanyPlayerLevel->m_BtnUpgrade);

  EXPECT_STREQ(Turntable::UI_Get_AReward::Component, "Get AReward");
  EXPECT_STREQ(Turntable::UI_Get_AReward::Package, "Turntable");
}

// The failure table of a bind, on hand-made components.
TEST_F(Views, BindFailuresAndMissingMembers) {
  // A plain member that is missing binds null, and one of the wrong kind fails its cast. A nested
  // member needs a component: a missing child throws at once, and an image gives null from
  // asCom(), so the nested view's own null check throws NullReferenceError, not InvalidCastError.
  struct Case {
    const char* what;
    std::function<void()> bind;
    enum { Ok, NullRef, BadCast } result;
  };
  const Case cases[] = {
      {"null component", [] { Top::UI_CoinsEffect().Bind(nullptr); }, Case::NullRef},
      {"plain members missing bind null",
       [] {
         Top::UI_CoinsEffect v(Component({}));
         EXPECT_FALSE(v.m_coins);
         EXPECT_FALSE(v.m_coins_2);
       },
       Case::Ok},
      {"a child of another kind", [] { Top::UI_CoinsEffect v(Component({Named<fgui::GTextField>("coins")})); },
       Case::BadCast},
      {"a more specific kind is accepted",
       [] {
         OnlineReward::UI_BtnOnlineIcon v(Component({Named<fgui::GRichTextField>("time")}));
         EXPECT_TRUE(v.m_time);
       },
       Case::Ok},
      {"a nested child missing", [] { Top::UI_TopNav v(Component({})); }, Case::NullRef},
      {"a nested child not a component",
       [] { CloudLoading::UI_CloudLoading v(Component({Named<fgui::GImage>("n23")})); }, Case::NullRef},
      {"create from a URL whose package is gone",
       [] {
         // This case can stand last because the ones before it use hand-made components and need
         // no package, and SetUp registers Top again for the next test.
         fgui::UIPackage::RemovePackage("Top");
         Top::UI_TopNav::CreateComponent();
       },
       Case::NullRef},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.result) {
      case Case::Ok: EXPECT_NO_THROW(c.bind()); break;
      case Case::NullRef: EXPECT_THROW(c.bind(), engine::NullReferenceError); break;
      case Case::BadCast: EXPECT_THROW(c.bind(), engine::InvalidCastError); break;
    }
  }
}

TEST_F(Views, NullBindStoresTheRootFirstAndRebindReplacesEverything) {
  auto v = Top::UI_TopNav::CreateInstance();
  // Holding the old nested view keeps it alive, so the comparison after the rebind cannot be
  // fooled by a new view at the same address.
  auto firstGold = v->m_TitleCompanyGold;
  EXPECT_THROW(v->Bind(nullptr), engine::NullReferenceError);
  // The root is stored before the null check, so a failed bind has already replaced the view's old
  // root with null.
  EXPECT_FALSE(v->view);
  EXPECT_EQ(v->m_TitleCompanyGold, firstGold);  // fields bound before stay as they were

  auto other = Top::UI_TopNav::CreateComponent();
  v->Bind(other);
  EXPECT_EQ(v->view, other);
  EXPECT_NE(v->m_TitleCompanyGold, firstGold);
  EXPECT_EQ(v->m_TitleCompanyGold->view, other->GetChild("TitleCompanyGold"));
}

TEST_F(Views, CreateInstanceWithAComponentCreatesNothing) {
  auto root = MainPage::UI_MainTabWidget::CreateComponent();
  // With the package gone, nothing can be created from it: the next call succeeds only because it
  // binds the root it is given, and the last one, without a root, has to create its component and
  // throws.
  fgui::UIPackage::RemovePackage("MainPage");
  auto v = MainPage::UI_MainTabWidget::CreateInstance(root);
  EXPECT_EQ(v->view, root);
  EXPECT_EQ(v->m_Switch->m_BtnTown->view, root->GetChild("Switch")->asCom()->GetChild("BtnTown"));
  EXPECT_THROW(MainPage::UI_MainTabWidget::CreateInstance(), engine::NullReferenceError);
}
#endif
