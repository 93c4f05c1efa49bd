// Bubbles over world objects: a mirrored world-space panel, turned like the current town's bubbles.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GlobalDataManager.h"
#include "foundation/ui/Hud.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/core/Engine.h"
#include "views/Popup/UI_BuildBubbles.h"

namespace {

// Gives each test the real UI packages from the source tree and an empty data folder of its own.
class UiHud : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/mf-hud-XXXXXX";
    folder_ = mkdtemp(pattern);
    // Drops an instance left by an earlier test, so the next one is made with the new folder.
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::SetDataFolder(folder_);
    fgui::UIPackage::ResetReaders();  // plain file reads of the package files
    ASSERT_TRUE(RegisterUiPackages(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets"));
  }
  void TearDown() override {
    fgui::UIPackage::RemoveAllPackages();
    // The manager goes before its folder is deleted, so it is not left working on missing files.
    GlobalDataManager::DestroyInstance();
    std::filesystem::remove_all(folder_);
  }
  engine::Engine engine;
  std::string folder_;
};

// Sums the absolute differences of the three components, so 0 means an exact match.
float Gap(engine::Vector3 a, engine::Vector3 b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

}  // namespace

TEST_F(UiHud, BubbleIsAMirroredWorldPanelTurnedByTown) {
  struct Case { const char* town; engine::Vector3 euler; };
  const Case cases[] = {{"Haerbin", {-40.5f, -7.f, 0.f}}, {"shipin", {-40.5f, 180.f, 0.f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.town);
    // Set before the Hud is built, so that its turn follows this town. The two cases differ only
    // in the y angle, -7 against 180.
    GlobalDataManager::SetCurrentScene(c.town);
    auto* go = engine::Node::Create("bubble");
    Hud<Popup::UI_BuildBubbles> hud(go, "Popup", "BuildBubbles");
    EXPECT_EQ(hud.bindGameObject.Get(), go);
    ASSERT_TRUE(hud.frame);
    EXPECT_EQ(hud.frame->renderMode, fgui::RenderMode::WorldSpace);
    EXPECT_EQ(hud.frame->sortingOrder(), 1);
    ASSERT_TRUE(hud.view && hud.view->m_BtnBuildBubbles);
    EXPECT_EQ(hud.view->view->scaleX(), -1.f);
    EXPECT_EQ(Gap(hud.WorldEulerAngles(), c.euler), 0.f);
    // Directions are compared because different Euler triples can describe the same rotation. The
    // small tolerance allows for rounding in the quaternion maths, while the stored angles above
    // must match exactly.
    auto expected = engine::Quaternion::Euler(c.euler) * engine::Vector3::Forward();
    EXPECT_LT(Gap(go->Forward(), expected), 1e-4f);
    int clicks = 0;
    hud.OnClick().Add([&] { ++clicks; });
    // Raising the view's own event shows that OnClick() hands out that event.
    hud.view->view->onClick.Call();
    EXPECT_EQ(clicks, 1);
    hud.Dispose();
    EXPECT_TRUE(hud.view->view->IsDisposed());
  }
}
#endif
