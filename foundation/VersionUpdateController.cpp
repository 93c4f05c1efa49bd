/*
 * Runs start-up as a chain of events rather than one function. Start builds the screen, starts the
 * downloader and subscribes to what follows; the downloader's completion leads to StepLoad3, whose
 * coroutine waits for the script library and then starts the preload. The end of the preload
 * starts the level, and Update closes the screen once the level's progress reaches 1. The outside
 * steps go through the replaceable Chain, whose entries are mostly checked for being empty before
 * use.
 */
#include "foundation/VersionUpdateController.h"

#include "data/GlobalDataManager.h"
#include "foundation/CodeHotfixManager.h"
#include "foundation/LogSection.h"
#include "foundation/RpcInvoke.h"
#include "foundation/SceneEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

#include <unistd.h>

StartupChain VersionUpdateController::GameChain() {
  StartupChain chain;
  chain.StartPreload = [] { RpcInvoke::StartPreload(); };
  chain.StartLoadLevel = [](const std::string& scene) { RpcInvoke::StartLoadLevel(scene); };
  chain.GetLoadProgress = [] { return RpcInvoke::GetLoadProgress(); };
  chain.LastSceneName = [] { return GlobalDataManager::GlobalData().lastSceneName.value_or(std::string()); };
  chain.SubscribePreloadFinished = [](std::function<void()> f) {
    // The event passes a string that the controller has no use for, so the wrapper drops it.
    return SceneEvent::OnPostFiniPreload.Subscribe([f](const std::string&) { f(); });
  };
  chain.UnsubscribePreloadFinished = [](engine::SubscriptionId id) { SceneEvent::OnPostFiniPreload.Unsubscribe(id); };
  chain.SubscribeLevelLoaded = [](std::function<void()> f) {
    return SceneEvent::OnPostFiniSceneLoad.Subscribe([f](const std::string&) { f(); });
  };
  chain.UnsubscribeLevelLoaded = [](engine::SubscriptionId id) { SceneEvent::OnPostFiniSceneLoad.Unsubscribe(id); };
  return chain;
}

// Returned by reference so that the steps can be replaced; do that before Start, which makes its
// subscriptions through them.
StartupChain& VersionUpdateController::Chain() {
  static StartupChain chain = GameChain();
  return chain;
}

std::function<std::unique_ptr<IVersionUpdateScreen>()>& VersionUpdateController::ScreenFactory() {
  static std::function<std::unique_ptr<IVersionUpdateScreen>()> factory = []() -> std::unique_ptr<IVersionUpdateScreen> {
    return std::make_unique<VersionUpdateScreen>(CodeHotfixManager::AssetRoot());
  };
  return factory;
}

void VersionUpdateController::Start() {
  screen_ = ScreenFactory()();
  screen_->ShowTextImage(1);
  screen_->SelectPage(0);

  resDownloader = AddComponent<ResDownloader>();
  ResDownloader* downloader = resDownloader.Get();
  downloader->StartUp();
  // Captures the reference instead of this. Once the downloader is gone it reports 1.0, which
  // cannot end the screen by itself because Update also requires levelLoading_.
  getProgressHandler = [ref = resDownloader](float& progress) {
    progress = ref ? ref->GetProgress() : 1.0f;
  };

  questionSub_ = downloader->OnShowUpdateChoiceDialog.Subscribe([this](const std::string&) {
    screen_->SetProgress(100);
    screen_->SelectPage(1);
    engine::Log::Info("[VersionUpdateController]切换界面到显示更新选择");
  });
  completeSub_ = downloader->OnComplete.Subscribe([this](bool) {
    screen_->SetProgress(100);
    screen_->SelectPage(0);
    StepLoad3();
  });
  screen_->SetChoiceHandlers(
      [this] {
        if (resDownloader) resDownloader->PostShowUpdateChoiceDialogResult(true);
        screen_->ShowTextImage(2);
        screen_->SelectPage(0);
      },
      [this] {
        if (resDownloader) resDownloader->PostShowUpdateChoiceDialogResult(false);
      });
  StartupChain& chain = Chain();
  if (chain.SubscribeLevelLoaded) levelSub_ = chain.SubscribeLevelLoaded([this] { OnLevelLoaded(); });
  if (chain.SubscribePreloadFinished) preloadSub_ = chain.SubscribePreloadFinished([this] { OnPreloadFinished(); });
}

void VersionUpdateController::Update() {
  float progress = 0;
  if (getProgressHandler) getProgressHandler(progress);
  // Handlers report 0 to 1 and the bar takes 0 to 100, so 0.4 shows as 40.
  if (screen_) screen_->SetProgress(100 * progress);
  std::int64_t frame = engine::Time::FrameCount();
  // Logs once per 900 frames, about every 15 seconds at 60 frames per second; frame 0 is left out
  // because it also divides evenly.
  if (frame > 0 && frame % 900 == 0)
    engine::Log::Info("VersionUpdateController::Update ---------- progress=" + engine::FloatText(progress) +
                      " ---------------------------------------------------------");
  // The download can reach 1 as well, so only progress made after the level load began counts;
  // finished_ keeps OnFini from being raised twice.
  if (levelLoading_ && !finished_ && progress >= 1) {
    finished_ = true;
    LogSection::Log("加载场景结束", LogSection::kLoadingPhase);
    OnFini.Raise(true);
    if (screen_) screen_->RemovePackage();
    if (GetNode()) GetNode()->SetActive(false);
  }
}

void VersionUpdateController::StepLoad3() {
  screen_->SelectPage(0);
  StartCoroutine(LoadSteps());
}

void VersionUpdateController::LoadDlls() {
  LogSection::Log("[VersionUpdateController] LoadDlls 加载热更库 morvenfold- " + std::to_string(::getpid()) +
                      " appdomain =    xxxxxxxxx " + (appdomain ? "engine::ScriptDomain" : "null"),
                  LogSection::kCheckingPhase);
  engine::Ref<VersionUpdateController> self = this;
  // Subscribed before the load is requested, so an event raised during that call is not missed.
  dllSub_ = CodeHotfixManager::_PostAppdomainLoadedEvent().Subscribe([self] {
    if (self) self->isDllLoaded = true;
  });
  if (auto* host = AddComponent<CodeHotfixManager>()) host->LoadHotFixAssembly(appdomain);
}

engine::Routine VersionUpdateController::LoadSteps() {
  LoadDlls();
  // The flag stays true once set, so the wait also ends if the event came before the first check.
  co_yield engine::WaitUntil([this] { return isDllLoaded; });
  screen_->ShowTextImage(3);
  if (Chain().StartPreload) Chain().StartPreload();
}

void VersionUpdateController::OnPreloadFinished() {
  LogSection::Log("开始加载场景", LogSection::kLoadingPhase);
  std::string scene = Chain().LastSceneName ? Chain().LastSceneName() : std::string();
  // With no recorded scene, as for a new save, the level "shipin" is loaded.
  if (scene.empty()) scene = "shipin";
  if (Chain().StartLoadLevel) Chain().StartLoadLevel(scene);
  // The progress source is swapped together with setting levelLoading_. If the downloader's
  // handler stayed in place, its finished value of 1 would close the screen before the level had
  // loaded.
  getProgressHandler = [](float& progress) { progress = Chain().GetLoadProgress ? Chain().GetLoadProgress() : 0.0f; };
  levelLoading_ = true;
}

void VersionUpdateController::OnLevelLoaded() {
  if (screen_) screen_->Hide();
  if (Chain().UnsubscribeLevelLoaded) Chain().UnsubscribeLevelLoaded(levelSub_);
  // Zero means not subscribed, so OnDestroy does not unsubscribe a second time.
  levelSub_ = 0;
}

void VersionUpdateController::OnDestroy() {
  // Static and long-lived events must not call a destroyed controller.
  CodeHotfixManager::_PostAppdomainLoadedEvent().Unsubscribe(dllSub_);
  if (levelSub_ && Chain().UnsubscribeLevelLoaded) Chain().UnsubscribeLevelLoaded(levelSub_);
  if (preloadSub_ && Chain().UnsubscribePreloadFinished) Chain().UnsubscribePreloadFinished(preloadSub_);
  if (screen_) screen_->Destroy();
  screen_.reset();  // the views go while the UI stage is still there
}
