// The UI shell: view base, view controller, popups and the guard against a double confirm.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include "foundation/ui/PopupController.h"
#include "foundation/ui/PopupGuard.h"
#include "foundation/ui/UiView.h"
#include "foundation/ui/ViewController.h"
#include "platform/ui/UI.h"
#include "views/SetUp/UI_SetUpPopup.h"
#include "views/UpgradeBenefits/UI_PopUpgradePlayerLevel.h"

namespace {

const std::string kVestrane = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane/";

// The package registry and the UI root outlive a single test, so every test loads its packages
// anew and leaves both empty. A child left on the root would also shift the index check in the
// full-screen popup test.
class UiShell : public ::testing::Test {
 protected:
  void SetUp() override {
    fgui::UIPackage::ResetReaders();  // plain file reads of the package files
    // A failed load ends SetUp at once and googletest then skips the test body, so no test runs
    // with a package missing.
    for (const char* p : {"CommonResource", "SetUp", "UpgradeBenefits"})
      ASSERT_TRUE(fgui::UIPackage::AddPackage(kVestrane + p));
  }
  void TearDown() override {
    fgui::UIPackage::RemoveAllPackages();
    // The range runs from index 0 to the last child (-1), and true disposes what it removes.
    fgui::GRoot::inst()->RemoveChildren(0, -1, true);
  }
};

std::shared_ptr<fgui::GButton> Button(const std::shared_ptr<UiView>& v) { return fgui::Cast<fgui::GButton>(v->view); }

}  // namespace

TEST_F(UiShell, ViewBaseBindsInItsConstructorOrLater) {
  auto root = std::make_shared<fgui::GComponent>();
  UiView bound(root);
  EXPECT_EQ(bound.asCom(), root);
  UiView later;
  EXPECT_FALSE(later.asCom());
  later.Bind(root);
  EXPECT_EQ(later.asCom(), root);
  later.Dispose();
  EXPECT_TRUE(root->IsDisposed());
  UiView().Dispose();  // nothing bound: nothing to dispose
}

TEST_F(UiShell, ViewControllerDisposesTheRootOnly) {
  auto popup = SetUp::UI_SetUpPopup::CreateInstance();
  ViewController<SetUp::UI_SetUpPopup> vc(popup);
  EXPECT_EQ(vc.View(), popup);
  vc.Dispose();
  EXPECT_TRUE(popup->view->IsDisposed());
}

TEST_F(UiShell, PopupOnTheUiRootIsFullScreenAndClosesOnce) {
  auto root = fgui::GRoot::inst();
  PopupController<SetUp::UI_SetUpPopup> pc("SetUp", "SetUpPopup");
  // The test keeps its own shared pointer, so the view can still be inspected after the controller
  // has disposed it.
  auto v = pc.View();
  ASSERT_TRUE(v && v->m_SetUp);
  EXPECT_EQ(pc.View(), v);
  EXPECT_EQ(v->view->parent(), root);
  // Children are drawn in index order, so the last index puts the popup above everything else on
  // the root.
  EXPECT_EQ(root->GetChildIndex(v->view), root->numChildren() - 1);
  EXPECT_EQ(v->view->width(), root->width());
  EXPECT_EQ(v->view->height(), root->height());
  pc.Dispose();
  EXPECT_TRUE(v->view->IsDisposed());
  pc.Dispose();
}

TEST_F(UiShell, PopupOverAnExistingViewClosesWithTheView) {
  auto existing = UpgradeBenefits::UI_PopUpgradePlayerLevel::CreateInstance();
  PopupController<UpgradeBenefits::UI_PopUpgradePlayerLevel> pc(existing);
  EXPECT_EQ(pc.View(), existing);
  EXPECT_EQ(existing->view->parent(), fgui::GRoot::inst());
  pc.Dispose();
  EXPECT_TRUE(existing->view->IsDisposed());
}

TEST_F(UiShell, UnknownPopupComponentIsTheCallersError) {
  using P = PopupController<SetUp::UI_SetUpPopup>;
  // The constructor itself must throw, so the caller never holds a popup controller without a
  // view.
  EXPECT_THROW(P("SetUp", "NoSuchPopup"), engine::NullReferenceError);
}

// A second press of the confirm or the close button while the popup waits to close runs nothing.
TEST_F(UiShell, DoubleConfirmDuringTheClosingDelayRunsOnce) {
  struct Case {
    const char* what;
    std::vector<int> presses;  // 0 = take, 1 = close
    // Expected runs of each handler, counted over all presses of the case.
    int takes, closes;
  };
  const Case cases[] = {{"take twice", {0, 0}, 1, 0},
                        {"close twice", {1, 1}, 0, 1},
                        {"take then close", {0, 1}, 1, 0},
                        {"close then take", {1, 0}, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto popup = UpgradeBenefits::UI_PopUpgradePlayerLevel::CreateInstance();
    int takes = 0, closes = 0;
    auto close = [&] { popup->m_c1->SetSelectedIndex(1); };  // page 1, then a delay before the dispose
    // Both buttons are guarded by the same component, so the first press through either one shuts
    // out the other. For {0, 1} the take handler raises takes to 1 and the close handler is
    // skipped, leaving closes at 0.
    Button(popup->m_frame->m_BtnGot)->onClick.Set(PopupGuard::Once(popup->asCom(), [&] { ++takes; close(); }));
    Button(popup->m_frame->m_closeButton)->onClick.Set(PopupGuard::Once(popup->asCom(), [&] { ++closes; close(); }));
    // No frame is stepped between the presses, so the second one falls inside the closing delay.
    for (int p : c.presses) (p == 0 ? Button(popup->m_frame->m_BtnGot) : Button(popup->m_frame->m_closeButton))->FireClick();
    EXPECT_EQ(takes, c.takes);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(popup->m_c1->selectedIndex(), 1);
    popup->Dispose();
  }
}

TEST_F(UiShell, EachPopupHasItsOwnGuard) {
  PopupController<SetUp::UI_SetUpPopup> a("SetUp", "SetUpPopup");
  PopupController<SetUp::UI_SetUpPopup> b("SetUp", "SetUpPopup");
  int runs = 0;
  auto onA = a.Once([&] { ++runs; });
  auto onB = b.Once([&] { ++runs; });
  onA();
  onA();
  onB();
  // The first onA and the only onB ran; the second onA was held back by its own popup's guard.
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(PopupGuard::IsClosing(a.View()->asCom()));
  a.Dispose();
  // Disposing clears the closing mark, so the wrapped handler cannot rely on that mark alone: onA
  // below must still run nothing.
  EXPECT_FALSE(PopupGuard::IsClosing(a.View()->asCom()));
  onA();  // a disposed popup runs nothing either
  EXPECT_EQ(runs, 2);
}
#endif
