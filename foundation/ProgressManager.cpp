/*
 * Shows the cloud transition while a scene loads. Show adds the component and stores the callback;
 * Run then waits for the UI package, moves the bar each frame, reports completion and destroys the
 * component.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/ResLoadManager.h"
#include "foundation/SceneHelper.h"
#include "foundation/UiHooks.h"
#include "platform/core/Engine.h"

bool SceneHelper::ProgressManager::toTown = true;

SceneHelper::ProgressManager* SceneHelper::ProgressManager::Show(std::function<void(bool)> callback) {
  auto* manager = ResLoadManager::Instance()->AddComponent<ProgressManager>();
  if (!manager) return nullptr;
  manager->OnCutSceneLoadDoneEvent = std::move(callback);
  UiHooks::CheckMainCamera();
  return manager;
}

// The slower of time and loading wins: after 0.5 s with 0.75 loaded it is 41 and not 75, and after
// 2 s it is 75. So even an instant load takes about 1.2 s.
int SceneHelper::ProgressManager::BarValue(float elapsedSeconds, float progress) {
  int byTime = static_cast<int>(std::trunc(elapsedSeconds * 100.0f / 1.2f));
  int byLoad = static_cast<int>(std::trunc(progress * 100.0f));
  return std::min(byTime, byLoad);
}

void SceneHelper::ProgressManager::Start() { StartCoroutine(Run()); }

engine::Routine SceneHelper::ProgressManager::Run() {
  // The bar's time runs from the start, so a package still loading does not lengthen the transition.
  const float t0 = engine::Time::GameTime();
  // Done or failed; the toolkit has logged a package it cannot load, and the cloud then runs unseen.
  auto packageAnswered = std::make_shared<bool>(false);
  // Both callbacks share ownership of the flag, so a late answer is harmless even if the routine
  // has ended.
  UiHooks::AddPackageAsync(
      UiHooks::kCloudLoadingPackage, [packageAnswered](const std::string&) { *packageAnswered = true; },
      [packageAnswered](const std::string&) { *packageAnswered = true; });
  while (!*packageAnswered) co_yield nullptr;
  auto view = UiHooks::CreateCloudLoading(toTown);
  bar_ = 0;
  if (view) view->SetBar(0);
  float p = SceneHelper::Instance()->GetProgres();
  while (true) {
    bar_ = BarValue(engine::Time::GameTime() - t0, p);
    if (view) view->SetBar(bar_);
    if (bar_ >= 100) {
      // Called while the cloud still covers the screen; the view goes 0.75 s later.
      if (OnCutSceneLoadDoneEvent) OnCutSceneLoadDoneEvent(true);
      if (view) view->SelectDonePage();
      co_yield engine::WaitForSeconds{0.75f};
      if (view) view->Dispose();
      engine::Destroy(this);
      engine::Log::Info("开始加载------------------ShowProgress- End-------------------------");
      co_return;
    }
    p = SceneHelper::Instance()->GetProgres();
    co_yield nullptr;
  }
}
