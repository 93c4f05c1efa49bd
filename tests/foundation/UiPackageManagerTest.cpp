// The UI package manager: the level's three panels and the release of the assets the toolkit held.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GlobalDataManager.h"
#include "foundation/ui/UiPackageList.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/ui/NTexture.h"
#include "platform/ui/StageEngine.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPanel.h"
#include "views/MainPage/UI_MainTabWidget.h"
#include "views/Revenue/UI_OfflineRevenue.h"
#include "views/Town/UI_TownIndex.h"

namespace {

const std::string kAssets = std::string(MORVENFOLD_SOURCE_DIR) + "/Assets";

// Works on the real packages with a data folder of its own per test. The package manager itself is
// a singleton that outlives the test, so its hooks and the static OfflineUI have to be reset by
// hand.
class UiPackageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mf-uipm-XXXXXX";
    folder_ = mkdtemp(pattern);
    GlobalDataManager::DestroyInstance();
    GlobalDataManager::SetDataFolder(folder_);
    fgui::UIPackage::ResetReaders();  // plain file reads of the package files
    ASSERT_TRUE(RegisterUiPackages(kAssets));
    m = UiPackageManager::Instance();
    // While this is set, LoadOfflineUI does nothing, so a leftover from an earlier test would hide
    // the first load.
    UiPackageManager::OfflineUI = nullptr;
  }
  void TearDown() override {
    // The hooks capture locals of the test body by reference; left in place, they would refer to
    // dead variables when the next test loads a panel.
    m->attachMainPage = nullptr;
    m->attachTownSwitcher = nullptr;
    m->attachOfflineMgr = nullptr;
    fgui::UIPackage::RemoveAllPackages();
    fgui::UIPackage::ResetReaders();
    GlobalDataManager::DestroyInstance();
    std::filesystem::remove_all(folder_);
  }
  engine::Engine engine;
  UiPackageManager* m = nullptr;
  std::string folder_;
};

}  // namespace

TEST_F(UiPackageManagerTest, MainPanelCarriesTheBoundTabWidgetAndTheGuidePaths) {
  std::shared_ptr<MainPage::UI_MainTabWidget> handed;
  m->attachMainPage = [&](engine::Node* node, std::shared_ptr<MainPage::UI_MainTabWidget> v) {
    // FUI() must already return the new node inside the hook, so the manager has to store the node
    // before it calls out.
    EXPECT_EQ(node, m->FUI());
    handed = v;
  };
  m->LoadFUI();
  ASSERT_TRUE(m->fui);
  EXPECT_EQ(m->fui->Name(), "FUI_Main");
  auto* panel = m->fui->GetComponent<fgui::UIPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->sortingOrder(), 2);
  ASSERT_TRUE(handed);
  // The view wraps the object the panel shows, so changes made through it reach the screen; it is
  // no second copy.
  EXPECT_EQ(handed->view, panel->ui());
  ASSERT_TRUE(handed->m_TownBuildManage->m_windowframe->m_BtnHeaderBuildSelect);
  // The task guide walks item names below the panel's object.
  for (const char* path : {"FUI_Main/MainTabWidget/TownBuildManage/TownWindowframe/BtnHeaderBuildSelect",
                           "FUI_Main/MainTabWidget/LongDisplayButton/BtnLandmark",
                           "FUI_Main/MainTabWidget/CompanyRoomManage/CompanyWindowframe/BtnSocialInfluenceSelect",
                           "FUI_Main/MainTabWidget/BtnEntrance"})
    EXPECT_TRUE(fgui::ClickByPath(path)) << path;
}

TEST_F(UiPackageManagerTest, TownMapIsMadeHidden) {
  std::shared_ptr<Town::UI_TownIndex> handed;
  m->attachTownSwitcher = [&](engine::Node*, std::shared_ptr<Town::UI_TownIndex> v) { handed = v; };
  m->LoadTownIndex();
  ASSERT_TRUE(m->localtion);
  EXPECT_EQ(m->TownIndex()->Name(), "TownIndex");
  // The node and its view are fully built but inactive, so the map stays out of sight until
  // something activates it.
  EXPECT_FALSE(m->TownIndex()->ActiveSelf());
  ASSERT_TRUE(handed && handed->m_n0);
  // One above the main panel's 2.
  EXPECT_EQ(m->TownIndex()->GetComponent<fgui::UIPanel>()->sortingOrder(), 3);
}

TEST_F(UiPackageManagerTest, OfflinePanelIsMadeOnceAndNotAtFirstStart) {
  GlobalDataManager::inst();
  // On a first start the object is made without a UIPanel, and the hook still runs once, with a
  // null view. An attachOfflineMgr handler must therefore accept null.
  GlobalDataManager::GlobalData().IsFirstOpenGame = true;
  int keepers = 0;
  m->attachOfflineMgr = [&](engine::Node*, std::shared_ptr<Revenue::UI_OfflineRevenue> v) {
    ++keepers;
    EXPECT_FALSE(v);  // no panel: only the moment of each pause and exit is kept
  };
  m->LoadOfflineUI();
  ASSERT_TRUE(UiPackageManager::OfflineUI);
  EXPECT_EQ(UiPackageManager::OfflineUI->GetComponent<fgui::UIPanel>(), nullptr);
  EXPECT_EQ(keepers, 1);
  m->LoadOfflineUI();  // a later level of the same run: still no panel
  EXPECT_EQ(UiPackageManager::OfflineUI->GetComponent<fgui::UIPanel>(), nullptr);
  EXPECT_EQ(keepers, 1);

  UiPackageManager::OfflineUI = nullptr;  // the next run
  // With OfflineUI cleared and the flag off, the same call now builds a panel and hands a bound
  // view to the hook.
  GlobalDataManager::GlobalData().IsFirstOpenGame = false;
  int attached = 0;
  m->attachOfflineMgr = [&](engine::Node*, std::shared_ptr<Revenue::UI_OfflineRevenue> v) {
    ++attached;
    EXPECT_TRUE(v->m_BtnReceive);
  };
  m->LoadOfflineUI();
  // Kept as a plain pointer to compare identity: the second load must leave the same node in
  // place, not an equal new one.
  auto* first = UiPackageManager::OfflineUI.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetComponent<fgui::UIPanel>(), nullptr);
  m->LoadOfflineUI();  // a later level: nothing new
  EXPECT_EQ(UiPackageManager::OfflineUI.Get(), first);
  EXPECT_EQ(attached, 1);
}

// Points the asset loader at a root for one test, then drops what it loaded and puts the old root back.
struct RootedAt {
  // The old root is saved in the initialiser list, before the body replaces it.
  explicit RootedAt(const std::filesystem::path& root) : old(engine::Assets::Global().Root()) {
    engine::Assets::Global().SetRoot(root);
  }
  // Clearing also discards the references a test leaves behind; the texture tests end with a count
  // of 1, which would otherwise carry over into the next test on the same path.
  ~RootedAt() {
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot(old);
  }
  // A copy would clear the loader and restore the root a second time, possibly in the middle of a
  // test.
  RootedAt(const RootedAt&) = delete;
  RootedAt& operator=(const RootedAt&) = delete;
  std::filesystem::path old;
};

// The asset is loaded twice so that the count starts at 2. Giving back one reference leaves 1,
// which can be told apart from no release (2) and from a double release (0).
TEST_F(UiPackageManagerTest, ADestroyedTextureGivesBackOneReference) {
  auto& assets = engine::Assets::Global();
  const RootedAt root(kAssets);
  const std::string path = "Assets/Package/Vestrane/Top_fui.bytes";
  ASSERT_TRUE(assets.Load(path, engine::AssetType::Any));
  ASSERT_TRUE(assets.Load(path, engine::AssetType::Any));
  ASSERT_EQ(assets.RefCount(path, engine::AssetType::Any), 2);
  // Has to come before the event is raised, as it connects the manager to the toolkit's texture
  // events.
  m->Fui_BindAll();
  auto texture = std::make_shared<int>(1);
  // Records which asset path belongs to this texture. The NTexture below is given the same
  // pointer, and that is how its destruction finds the path.
  fgui::UIPackage::OnPostLoadTex().Raise(texture, std::make_shared<UiAssetHandle>(UiAssetHandle{path}));
  {
    // The inner scope ends the texture's life before the count is read; with DestroyMethod::Custom
    // the release is left to the manager's handler.
    fgui::NTexture held(texture, fgui::DestroyMethod::Custom);
  }
  EXPECT_EQ(assets.RefCount(path, engine::AssetType::Any), 1);
  fgui::NTexture unknown(std::make_shared<int>(2), fgui::DestroyMethod::Custom);
  unknown.Dispose();  // not recorded: ignored
  EXPECT_EQ(assets.RefCount(path, engine::AssetType::Any), 1);
}
TEST_F(UiPackageManagerTest, BindingTwiceStillGivesBackOneReference) {
  auto& assets = engine::Assets::Global();
  const RootedAt root(kAssets);
  const std::string path = "Assets/Package/Vestrane/Top_fui.bytes";
  ASSERT_TRUE(assets.Load(path, engine::AssetType::Any));
  ASSERT_TRUE(assets.Load(path, engine::AssetType::Any));
  m->Fui_BindAll();
  // If this call connected the handlers again, one destroyed texture would be released twice and
  // the count would fall from 2 to 0.
  m->Fui_BindAll();  // a second preload in one run
  auto texture = std::make_shared<int>(1);
  fgui::UIPackage::OnPostLoadTex().Raise(texture, std::make_shared<UiAssetHandle>(UiAssetHandle{path}));
  { fgui::NTexture held(texture, fgui::DestroyMethod::Custom); }
  EXPECT_EQ(assets.RefCount(path, engine::AssetType::Any), 1);
}
#endif
