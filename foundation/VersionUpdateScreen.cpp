/*
 * Builds the update screen from its package on a node of its own and passes the controller's calls
 * on to the view's parts. The calls that change the view check the parts they need and do nothing
 * when one is missing, so a package that failed to load leaves a blank screen but does not stop
 * start-up. Closing goes in stages: Hide, then RemovePackage, then Destroy.
 */
#include "foundation/VersionUpdateScreen.h"

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPanel.h"
#include "views/VersionUpdate/UI_VersionUpdate.h"

namespace {

// With the engine's asset reader in use packages are named by asset path, else by file path.
std::string PackagePath(const std::filesystem::path& assetRoot) {
  // Gives "Assets/Resources/fui/VersionUpdate" here; otherwise an asset root of "/data" gives
  // "/data/Resources/fui/VersionUpdate".
  if (!engine::Assets::Global().Root().empty()) return std::string("Assets/Resources/") + VersionUpdateScreen::kPackagePath;
  return (assetRoot / "Resources" / VersionUpdateScreen::kPackagePath).string();
}

}  // namespace

VersionUpdateScreen::VersionUpdateScreen(const std::filesystem::path& assetRoot) : packageFile_(PackagePath(assetRoot)) {
  if (!fgui::UIPackage::AddPackage(packageFile_)) engine::Log::Error("[VersionUpdate] cannot add " + packageFile_);
  engine::Node* node = engine::Node::Create("VersionUpdate");
  if (!node) return;
  fui_ = node;
  node->SetActive(true);
  // An unknown layer name yields a negative number, and the node then keeps the layer it has.
  if (int layer = engine::Layers::NameToLayer("FUI"); layer >= 0) node->SetLayer(layer);
  auto* panel = node->AddComponent<fgui::UIPanel>();
  // The panel's settings must be in place before CreateUI, which builds the component from them.
  panel->packageName = "VersionUpdate";
  panel->componentName = "VersionUpdate";
  panel->renderMode = fgui::RenderMode::ScreenSpaceCamera;
  panel->fairyBatching = true;
  panel->hitTestMode = fgui::HitTestMode::Default;
  panel->fitScreen = fgui::FitScreen::FitSize;
  auto root = panel->CreateUI();
  view_ = std::make_shared<VersionUpdate::UI_VersionUpdate>();
  if (root) view_->Bind(root);
}

VersionUpdateScreen::~VersionUpdateScreen() = default;

void VersionUpdateScreen::SetProgress(float barValue) {
  if (!view_ || !view_->m_DownloadBar) return;
  if (auto bar = std::dynamic_pointer_cast<fgui::GProgressBar>(view_->m_DownloadBar->view)) bar->SetValue(barValue);
}

void VersionUpdateScreen::ShowTextImage(int number) {
  if (view_ && view_->m_loading && view_->m_loading->m_ImgText)
    view_->m_loading->m_ImgText->SetUrl("ui://VersionUpdate/ImgText" + std::to_string(number));
}

void VersionUpdateScreen::SelectPage(int page) {
  if (view_ && view_->m_c1) view_->m_c1->SetSelectedIndex(page);
}

void VersionUpdateScreen::SetChoiceHandlers(std::function<void()> ok, std::function<void()> cancel) {
  if (!view_ || !view_->m_VersionUpdatePopup) return;
  auto& popup = *view_->m_VersionUpdatePopup;
  if (popup.m_BtnOK && popup.m_BtnOK->view) popup.m_BtnOK->view->onClick.Set(std::move(ok));
  if (popup.m_BtnCancel && popup.m_BtnCancel->view) popup.m_BtnCancel->view->onClick.Set(std::move(cancel));
}

void VersionUpdateScreen::Hide() {
  // Only deactivates the node; its UI objects remain until RemovePackage disposes of them.
  if (auto* node = fui_.Get()) node->SetActive(false);
}

void VersionUpdateScreen::RemovePackage() {
  // The hidden screen's objects go first: they read the package's descriptions.
  if (engine::Node* node = fui_.Get()) {
    if (auto* panel = node->GetComponent<fgui::UIPanel>()) panel->Dispose();
  }
  // From here on the null checks turn progress, image and page calls into no-ops, so the
  // controller may keep using the screen object.
  view_.reset();
  fgui::UIPackage::RemovePackage(packageFile_);
}

void VersionUpdateScreen::Destroy() {
  engine::Node* node = fui_.Get();
  if (node && node->GetEngine()) node->GetEngine()->Destroy(node);
  // Cleared so that a repeated call finds no node to destroy.
  fui_ = nullptr;
  view_.reset();
}
