#pragma once
// The game's side of the UI toolkit: the packages the preload registers, the three screen panels a
// loaded level has (main screen, town map, offline earnings), and the release of the textures and
// sounds the toolkit was given when it destroys them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CoreInitable.h"
#include "foundation/Singleton.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

class ResLoaderHelper;
namespace MainPage {
class UI_MainTabWidget;
}
namespace Town {
class UI_TownIndex;
}
namespace Revenue {
class UI_OfflineRevenue;
}

class UiPackageManager : public Singleton<UiPackageManager>, public CoreInitable {
 public:
  using Native = std::shared_ptr<void>;

  std::vector<std::string> packfuilist;
  std::string packageName = "MainPage";
  std::string componentName = "MainTabWidget";
  int zorder = 2;
  engine::Ref<engine::Node> fui;
  std::unique_ptr<std::map<Native, Native>> cacheTex;        // texture -> asset-bundle handle
  std::unique_ptr<std::map<Native, Native>> cacheAudioClip;  // sound -> asset-bundle handle
  std::map<std::string, bool> loadedPack;
  engine::Ref<engine::Node> localtion;
  static inline engine::Ref<engine::Node> OfflineUI;

  // The screens' controllers join here (main screen, town map, offline earnings); while a hook is
  // unset its panel and view are still made.
  std::function<void(engine::Node*, std::shared_ptr<MainPage::UI_MainTabWidget>)> attachMainPage;
  std::function<void(engine::Node*, std::shared_ptr<Town::UI_TownIndex>)> attachTownSwitcher;
  std::function<void(engine::Node*, std::shared_ptr<Revenue::UI_OfflineRevenue>)> attachOfflineMgr;

  UiPackageManager();
  ~UiPackageManager();
  UiPackageManager(const UiPackageManager&) = delete;
  UiPackageManager& operator=(const UiPackageManager&) = delete;
  void CoreInit() override;
  void PreLoad(ResLoaderHelper& helper);
  void Fui_BindAll();
  void LoadFUI();
  void LoadTownIndex();
  void LoadOfflineUI();

  static void ShowFui(bool show);
  engine::Node* FUI() const { return fui.Get(); }
  engine::Node* TownIndex() const { return localtion.Get(); }

  // Release hooks: the handle of a recorded asset goes back to the asset-bundle loader; an asset not
  // recorded is ignored.
  void ReleaseTexture(const Native& texture);
  void ReleaseAudioClip(const Native& clip);

 private:
  void UnbindLoadEvents();
  engine::SubscriptionId texLoadedId_ = 0, clipLoadedId_ = 0;
};

// The handle the asset reader gives the toolkit with a texture or sound: the asset path it read, whose
// reference the release gives back.
struct UiAssetHandle {
  std::string path;
};
