/*
 * Runs start-up as one routine: preload, wait for its event, load a level, wait for full progress,
 * then raise OnFini and switch its own node off.
 */
#include "foundation/OfflineVersionUpdate.h"

#include "data/GlobalDataManager.h"
#include "foundation/LogSection.h"
#include "foundation/RpcInvoke.h"
#include "foundation/SceneEvent.h"
#include "platform/core/Node.h"

void OfflineVersionUpdate::Start() {
  LogSection::Log("离线版本，直接进入游戏", LogSection::kCheckingPhase);
  LogSection::Log("下载更新完成", LogSection::kCheckingPhase);
  StartCoroutine(StepLoad3());
}

// The handler captures this, so it must not outlive the component if that goes during the preload.
void OfflineVersionUpdate::OnDestroy() { SceneEvent::OnPostFiniPreload.Unsubscribe(preloadSub_); }

engine::Routine OfflineVersionUpdate::StepLoad3() {
  // No hot-fix assembly yet: the domain stays empty and StartGame does nothing.
  RpcInvoke::_appdomain = appdomain;
  RpcInvoke::StartGame();
  // Subscribed before the preload starts, so an event raised during that call is not missed.
  preloadSub_ = SceneEvent::OnPostFiniPreload.Subscribe([this](const std::string&) { preloadDone_ = true; });
  RpcInvoke::StartPreload();
  co_yield engine::WaitUntil([this] { return preloadDone_; });
  SceneEvent::OnPostFiniPreload.Unsubscribe(preloadSub_);
  preloadSub_ = 0;

  LogSection::Log("开始加载场景", LogSection::kLoadingPhase);
  const auto& last = GlobalDataManager::GlobalData().lastSceneName;
  // Without a stored scene name the first level is "shipin".
  RpcInvoke::StartLoadLevel(last && !last->empty() ? *last : std::string("shipin"));
  co_yield engine::WaitUntil([] { return RpcInvoke::GetLoadProgress() >= 1.0f; });

  LogSection::Log("加载场景结束", LogSection::kLoadingPhase);
  OnFini.Raise(true);
  GetNode()->SetActive(false);
}
