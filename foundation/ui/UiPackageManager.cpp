#include "foundation/ui/UiPackageManager.h"

#include "data/GlobalDataManager.h"
#include "foundation/ResLoaderHelper.h"
#include "foundation/ui/ScreenPanel.h"
#include "foundation/ui/UiPackageList.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/NTexture.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPanel.h"
#include "views/MainPage/UI_MainTabWidget.h"
#include "views/Revenue/UI_OfflineRevenue.h"
#include "views/Town/UI_TownIndex.h"

namespace {

constexpr int kPanelSortingOrder = 3;

void ReleaseRecorded(std::map<UiPackageManager::Native, UiPackageManager::Native>* cache,
                     const UiPackageManager::Native& asset) {
  if (!cache) return;
  auto it = cache->find(asset);
  if (it == cache->end()) return;
  // The entry stays; the loader counts references and unloads at zero.
  if (auto h = std::static_pointer_cast<UiAssetHandle>(it->second))
    engine::Assets::Global().Release(h->path, engine::AssetType::Any);
}

// A repeated report of the same asset keeps the first handle and gives the later one back at once,
// so every reported handle is released exactly once.
void Record(std::map<UiPackageManager::Native, UiPackageManager::Native>* cache, const UiPackageManager::Native& asset,
            const UiPackageManager::Native& handle) {
  if (!cache || !asset) return;
  if (!cache->emplace(asset, handle).second) {
    if (auto h = std::static_pointer_cast<UiAssetHandle>(handle))
      engine::Assets::Global().Release(h->path, engine::AssetType::Any);
  }
}

}  // namespace

UiPackageManager::UiPackageManager() : packfuilist(UiPackageEntries()) {}

void UiPackageManager::CoreInit() {
  cacheTex = std::make_unique<std::map<Native, Native>>();
  cacheAudioClip = std::make_unique<std::map<Native, Native>>();
}

void UiPackageManager::PreLoad(ResLoaderHelper& helper) {
  Fui_BindAll();
  helper.LoadFUI(packfuilist);
}

void UiPackageManager::Fui_BindAll() {
  fgui::NTexture::CustomDestroyMethod() = [this](const Native& t) { ReleaseTexture(t); };
  fgui::NAudioClip::CustomDestroyMethod() = [this](const Native& c) { ReleaseAudioClip(c); };
  // Bound once per manager: a second binding would record, and later release, every asset twice.
  UnbindLoadEvents();
  texLoadedId_ =
      fgui::UIPackage::OnPostLoadTex().Subscribe([this](Native t, Native h) { Record(cacheTex.get(), t, h); });
  clipLoadedId_ = fgui::UIPackage::OnPostLoadAudioClip().Subscribe(
      [this](Native c, Native h) { Record(cacheAudioClip.get(), c, h); });
  // Textures and sounds of package items come through the asset loader; the path is the handle.
  fgui::UIPackage::SetAsyncAssetReader([](const std::string& path, fgui::ResourceType, auto done) {
    auto request = engine::Assets::Global().LoadAsync(path, engine::AssetType::Any);
    request->OnCompleted([path, done](const engine::AssetRequest& r) {
      auto asset = r.Result();
      done(asset ? std::const_pointer_cast<engine::Asset>(asset) : nullptr,
           asset ? std::make_shared<UiAssetHandle>(UiAssetHandle{path}) : nullptr);
    });
  });
}

void UiPackageManager::UnbindLoadEvents() {
  fgui::UIPackage::OnPostLoadTex().Unsubscribe(texLoadedId_);
  fgui::UIPackage::OnPostLoadAudioClip().Unsubscribe(clipLoadedId_);
  texLoadedId_ = clipLoadedId_ = 0;
}

UiPackageManager::~UiPackageManager() {
  UnbindLoadEvents();
  fgui::NTexture::CustomDestroyMethod() = nullptr;
  fgui::NAudioClip::CustomDestroyMethod() = nullptr;
}

void UiPackageManager::ReleaseTexture(const Native& texture) { ReleaseRecorded(cacheTex.get(), texture); }

void UiPackageManager::ReleaseAudioClip(const Native& clip) { ReleaseRecorded(cacheAudioClip.get(), clip); }

void UiPackageManager::LoadFUI() {
  engine::Log::Info("[加载] 创建FUI ------------------------------------------------------------------------------------");
  auto* node = CreateUiObject("FUI_Main");
  fui = node;
  auto* panel = AddScreenPanel(node, packageName, componentName, zorder);
  auto view = std::make_shared<MainPage::UI_MainTabWidget>(panel->ui());
  if (attachMainPage) attachMainPage(node, view);
}

void UiPackageManager::LoadTownIndex() {
  auto* node = CreateUiObject("TownIndex", "TFUI");
  localtion = node;
  auto* panel = AddScreenPanel(node, "Town", "TownIndex", kPanelSortingOrder);
  auto view = std::make_shared<Town::UI_TownIndex>(panel->ui());
  if (attachTownSwitcher) attachTownSwitcher(node, view);
  node->SetActive(false);  // the town-map button shows it
}

void UiPackageManager::LoadOfflineUI() {
  if (OfflineUI) return;
  auto* node = CreateUiObject("OfflineUI");
  OfflineUI = node;
  engine::DontDestroyOnLoad(node);
  // First start: no panel for the whole run (one made at a later level would count playing time as
  // time away), but the moment of every pause and exit is still kept for the next start.
  if (GlobalDataManager::GlobalData().IsFirstOpenGame) {
    if (attachOfflineMgr) attachOfflineMgr(node, nullptr);
    return;
  }
  auto* panel = AddScreenPanel(node, "Revenue", "OfflineRevenue", kPanelSortingOrder);
  auto view = std::make_shared<Revenue::UI_OfflineRevenue>(panel->ui());
  if (attachOfflineMgr) attachOfflineMgr(node, view);
}

void UiPackageManager::ShowFui(bool show) {
  auto* self = Instance();
  if (!self->fui) return;
  if (auto* panel = self->fui->GetComponent<fgui::UIPanel>()) panel->SetEnabled(show);
}
