#pragma once
// The first start-up behind the update screen: bundle check and download (ResDownloader), the
// hot-fix host, the preload and the first level; then it reports OnFini(true) and goes inactive.
#include "foundation/ResDownloader.h"
#include "foundation/VersionUpdateScreen.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/script/ScriptDomain.h"

#include <functional>
#include <memory>
#include <string>

// The boot facade's steps the controller drives (the entry facade and the scene events in the game;
// a test double in tests).
struct StartupChain {
  std::function<void()> StartPreload;
  std::function<void(const std::string&)> StartLoadLevel;
  std::function<float()> GetLoadProgress;
  std::function<std::string()> LastSceneName;  // empty: none recorded
  std::function<engine::SubscriptionId(std::function<void()>)> SubscribePreloadFinished;
  std::function<void(engine::SubscriptionId)> UnsubscribePreloadFinished;
  std::function<engine::SubscriptionId(std::function<void()>)> SubscribeLevelLoaded;
  std::function<void(engine::SubscriptionId)> UnsubscribeLevelLoaded;
};

class VersionUpdateController : public engine::Component {
public:
  std::shared_ptr<engine::ScriptDomain> appdomain;
  engine::Event<bool> OnFini;
  engine::Ref<ResDownloader> resDownloader;
  std::function<void(float&)> getProgressHandler;
  bool isDllLoaded = false;

  // The steps in use; GameChain() by default.
  static StartupChain& Chain();
  // The entry facade, the scene events and the global save record.
  static StartupChain GameChain();
  // Makes the update screen; by default the package views.
  static std::function<std::unique_ptr<IVersionUpdateScreen>()>& ScreenFactory();

  IVersionUpdateScreen* Screen() const { return screen_.get(); }

  void StepLoad3();
  void LoadDlls();

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  engine::Routine LoadSteps();
  void OnPreloadFinished();
  void OnLevelLoaded();

  std::unique_ptr<IVersionUpdateScreen> screen_;
  bool levelLoading_ = false;
  bool finished_ = false;
  engine::SubscriptionId questionSub_ = 0, completeSub_ = 0, preloadSub_ = 0, levelSub_ = 0, dllSub_ = 0;
};
