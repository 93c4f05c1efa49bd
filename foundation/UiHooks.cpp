/*
 * Forwards requests from loading code to the UI toolkit and the package manager, so callers need
 * neither of their headers. The cloud view is the one piece with behaviour of its own: it is
 * created from a package, stretched over the root and handed out behind an abstract interface.
 * Fonts are kept in a table private to this code, while package state stays in the
 * UiPackageManager singleton.
 */
#include "foundation/UiHooks.h"

#include <map>

#include "foundation/ResLoaderHelper.h"
#include "foundation/ui/UiPackageManager.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/StageCamera.h"
#include "platform/ui/UIPackage.h"
#include "views/CloudLoading/UI_CloudLoading.h"

namespace {
// Adapts the generated view to the small interface callers see, and shares ownership of it for as
// long as they hold the adapter.
class CloudLoadingView : public UiHooks::CloudView {
public:
  explicit CloudLoadingView(std::shared_ptr<CloudLoading::UI_CloudLoading> v) : view_(std::move(v)) {}
  void SetBar(int value) override {
    // A missing bar, or a part that is not a progress bar, turns the call into a no-op.
    auto bar = view_->m_LoadingBar ? std::dynamic_pointer_cast<fgui::GProgressBar>(view_->m_LoadingBar->view) : nullptr;
    if (bar) bar->SetValue(static_cast<float>(value));
  }
  void SelectDonePage() override {
    if (view_->m_n23 && view_->m_n23->m_c1) view_->m_n23->m_c1->SetSelectedIndex(1);
  }
  void Dispose() override { view_->Dispose(); }

private:
  std::shared_ptr<CloudLoading::UI_CloudLoading> view_;
};
}  // namespace

const char* const UiHooks::kCloudLoadingPackage = "Assets/Package/Vestrane/CloudLoading";

std::shared_ptr<UiHooks::CloudView> UiHooks::CreateCloudLoading(bool toTown) {
  auto component = fgui::UIPackage::CreateObject("CloudLoading", "CloudLoading");
  if (!component || !component->asCom()) return nullptr;
  auto view = CloudLoading::UI_CloudLoading::CreateInstance(component->asCom());
  if (view->m_Loading) view->m_Loading->SetUrl(toTown ? "ui://4pjqltd9rtxm40" : "ui://4pjqltd9rtxm41");
  auto root = fgui::GRoot::inst();
  // The relation only reacts to later size changes of the root, so the starting size has to be set
  // by hand first.
  view->view->SetSize(root->width(), root->height());
  view->view->AddRelation(root, fgui::RelationType::Size);
  root->AddChild(view->view);
  return std::make_shared<CloudLoadingView>(view);
}
void UiHooks::CheckMainCamera() { fgui::StageCamera::CheckMainCamera(); }

// Clearing only depth keeps what earlier cameras drew visible beneath this one; the skybox mode
// paints over the whole background.
engine::Camera* UiHooks::CheckTopCamera(const std::string& name, const std::string& layer, int depth, bool depthOnly) {
  return fgui::StageCamera::CheckTopCamera(name, layer, static_cast<float>(depth),
                                           depthOnly ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::Skybox);
}

void UiHooks::SetContentScale(int width, int height) {
  // The toolkit scales by the smaller of the two ratios so the design area fits: a 1000 x 2000
  // design on a 2000 x 3000 screen gives 2 and 1.5, hence 1.5.
  fgui::GRoot::inst()->SetContentScaleFactor(static_cast<float>(width), static_cast<float>(height),
                                             fgui::ScreenMatchMode::MatchWidthOrHeight);
}
// Bubbles over the town and over the headquarters rooms are tapped through the camera that shows
// them, so each camera switch hands it over.
void UiHooks::SetWorldHitTestCamera(engine::Camera* camera) { fgui::StageCamera::SetHitTestCamera(camera); }

namespace {
// Built on first use, so a font can be registered at any point of start-up, whatever the order of
// static initialisation.
std::map<std::string, std::shared_ptr<const engine::Asset>>& Fonts() {
  static std::map<std::string, std::shared_ptr<const engine::Asset>> fonts;
  return fonts;
}
}  // namespace

void UiHooks::RegisterFont(const std::string& name, std::shared_ptr<const engine::Asset> font) {
  Fonts()[name] = std::move(font);
}

// The flag is written only when the name is found; for an unknown name the caller's variable keeps
// its old value.
bool UiHooks::HasFont(const std::string& name, bool* withNativeFont) {
  auto it = Fonts().find(name);
  if (it == Fonts().end()) return false;
  if (withNativeFont) *withNativeFont = it->second != nullptr;
  return true;
}

const std::vector<std::string>& UiHooks::PackageList() { return UiPackageManager::Instance()->packfuilist; }

void UiHooks::PreLoadPackages(ResLoaderHelper& helper) { UiPackageManager::Instance()->PreLoad(helper); }

void UiHooks::AddPackageAsync(const std::string& descFilePath, std::function<void(const std::string&)> done,
                              std::function<void(const std::string&)> failed) {
  // The toolkit reports a package it cannot read through `failed`, so such a package still ends its job.
  fgui::UIPackage::AddPackageAsync(descFilePath, std::move(done), std::move(failed));
}

void UiHooks::RecordLoadedPackage(const std::string& entry) { UiPackageManager::Instance()->loadedPack.emplace(entry, true); }

void UiHooks::LoadLevelUi() {
  auto* m = UiPackageManager::Instance();
  m->LoadFUI();
  m->LoadTownIndex();
  m->LoadOfflineUI();
}
