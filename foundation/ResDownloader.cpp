#include "foundation/ResDownloader.h"

#include "foundation/LogSection.h"
#include "foundation/SharedSetting.h"
#include "platform/bundles/AssetResolver.h"
#include "platform/core/Engine.h"

#include <chrono>
#include <thread>

namespace {

SharedSetting<std::string>& Url() {
  static SharedSetting<std::string> url;
  return url;
}

void Checking(const std::string& content) { LogSection::Log(content, LogSection::kCheckingPhase); }

// On virtual clocks (fixed frames) the frame that looks for the result waits for it in wall time, so the
// result is seen in the same frame however fast the machine runs; the fetch time-outs bound the wait.
engine::WaitUntil Done(std::shared_ptr<engine::BundleOperation> op) {
  return engine::WaitUntil([op] {
    const engine::Engine* current = engine::Engine::Current();
    if (current && current->Options().virtualClock)
      while (!op->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return op->IsDone();
  });
}

}  // namespace

void ResDownloader::SetServerUrl(std::string url) { Url().Set(std::move(url)); }

std::string ResDownloader::ServerUrl() { return Url().Get(); }

void ResDownloader::StartUp() {
  downloadURL = ServerUrl();
  progressVal = 0;
  currentOp.reset();
  auto store = engine::ActiveBundleStore();
  engine::BundleUpdaterSettings settings;
  settings.baseUrl = store ? downloadURL : std::string();  // no local store: nothing to update into
  settings.publicKeyHex = store ? store->PublicKey() : std::string();
  if (!store) store = std::make_shared<engine::BundleStore>(std::filesystem::path(), std::filesystem::path(), "");
  loader_ = std::make_unique<engine::BundleUpdater>(store, settings);
  if (GetNode() && !GetNode()->Parent()) {
    if (auto* engine = GetNode()->GetEngine()) engine->DontDestroyOnLoad(GetNode());
  }
  StartCoroutine(CheckUpdate());
}

void ResDownloader::PostShowUpdateChoiceDialogResult(bool isOk) {
  isChoice = true;
  isChoiceOK = isOk;
}

float ResDownloader::GetProgress() const { return currentOp ? currentOp->Progress() : progressVal; }

engine::Routine ResDownloader::CheckUpdate() {
  Checking("初始化下载器");
  auto init = loader_->Initialize();
  co_yield nullptr;  // the first step always waits, so that the caller's subscriptions are in place
  co_yield Done(init);
  Checking("下载器初始化结束");
  if (loader_->OfflineMode()) {
    Complete();
    Checking("离线版本，直接进入游戏");
    co_return;
  }

  progressVal = 0;
  currentOp.reset();
  if (updateAsync) loader_->Release(updateAsync);
  updateAsync = loader_->UpdateManifest(engine::kManifestFileName);
  currentOp = updateAsync;
  co_yield Done(updateAsync);
  Checking("资源更新结束");
  if (updateAsync->Status() != engine::BundleOpStatus::Success) {
    Checking("更新版本信息失败，直接进入游戏");
    Complete();
    co_return;
  }

  progressVal = 1;
  currentOp.reset();
  auto measure = loader_->GetDownloadSize(updateAsync);
  co_yield Done(measure);
  Checking("检查游戏更新包大小结束");
  if (updateAsync->totalSize == 0 && !updateAsync->changed) {
    Complete();
    co_return;
  }
  std::string question = "发现更新(" + engine::BundleUpdater::ByteSizeText(updateAsync->totalSize) + ")：服务器版本号 " +
                         updateAsync->version + "，本地版本号 " + loader_->LocalManifestsVersion() + "，是否更新？";
  Checking(question);
  OnShowUpdateChoiceDialog.Raise(question);
  co_yield engine::WaitUntil([this] { return isChoice; });
  if (!isChoiceOK) {
    Complete();
    co_return;
  }
  // The fetched manifest is taken into use only once its download is complete and verified.
  loader_->Override(updateAsync);
  while (true) {
    currentOp = loader_->Download(updateAsync, updateAsync->toDownload);
    auto attempt = currentOp;
    co_yield Done(attempt);
    if (attempt->Status() == engine::BundleOpStatus::Success) {
      Checking("下载成功");
      Complete();
      co_return;
    }
    ++curTryCount;
    // A download that ran out of time would only keep the screen up as long again.
    if (curTryCount > maxTryCount || attempt->TimedOut()) {
      Complete();
      co_return;
    }
    LogSection::LogWarning("下载失败！重试次数=" + std::to_string(curTryCount) + ",最大重试次数=" +
                               std::to_string(maxTryCount),
                           LogSection::kCheckingPhase);
  }
}

void ResDownloader::Complete() {
  Checking("下载更新完成");
  currentOp.reset();
  progressVal = 1;
  OnComplete.Raise(true);
}

void ResDownloader::OnDestroy() {
  if (loader_ && updateAsync) loader_->Release(updateAsync);
  currentOp.reset();
  loader_.reset();  // stops its transfers now, so that quitting never waits for a server
}
