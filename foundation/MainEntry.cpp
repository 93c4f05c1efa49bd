/*
 * Boots the program from Awake, which sets up the cameras and scale and then branches on the
 * static script domain. With no domain yet, it creates the SDK host and the update controller on
 * nodes that outlive the scene, and the controller's OnFini leads to versionUpdateFini, which
 * removes it and starts the periodic save check. With a domain present, it goes straight to the
 * next level and starts the save check itself.
 */
#include "foundation/MainEntry.h"

#include "data/RegisterJsonMapper.h"
#include "foundation/RpcInvoke.h"
#include "foundation/SceneEvent.h"
#include "foundation/SceneHelper.h"
#include "foundation/UiHooks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Assets::Scripts {

std::shared_ptr<engine::ScriptDomain> MainEntry::appdomain;
engine::Ref<engine::Camera> MainEntry::BackCamera;

void MainEntry::ResetForTests() {
  appdomain.reset();
  BackCamera = nullptr;
}

void MainEntry::Awake() {
  engine::Log::Info("[加载] MainEntry::Awake begin (更新+加载scenemanager+挂载dll+加载场景)----------awake---------");
  UiHooks::CheckMainCamera();
  UiHooks::CheckTopCamera("TopCamera", "TFUI", 3, true);
  engine::Camera* back = UiHooks::CheckTopCamera("BackCamera", "BFUI", 0, false);
  BackCamera = back;
  UiHooks::SetContentScale(1080, 1920);
  SceneEvent::IsSceneManagerLoad = true;
  if (appdomain) {
    RpcInvoke::StartLoadNextLevel();
    // The first boot's periodic check died with its scene; keep saving every 30 s.
    StartPeriodicSaveCheck();
    return;
  }
  StartInitQvx();
  StartInitEnv();
}

void MainEntry::LogCallback(const std::string& log, const std::string& track, engine::LogLevel) {
  if (TcpClient* client = tcpClient.Get()) {
    client->AddMsg(log);
    client->AddMsg(track);
  }
}

void MainEntry::StartInitQvx() {
  engine::Log::Info("[加载] StartInitQvx ...............");
  engine::Node* host = engine::Node::Create("DemoGameObject");
  host->AddComponent<SdkManager>();
  engine::DontDestroyOnLoad(host);
}

void MainEntry::StartInitEnv() {
  // IsFirstLoad turns false here, before the update controller has finished.
  appdomain = std::make_shared<engine::ScriptDomain>();
  RegisterJsonMapper::HelperRegister();
  engine::Node* node = engine::Node::Create("versionUpdate");
  auto* controller = node->AddComponent<VersionUpdateController>();
  controller->appdomain = appdomain;
  controller->OnFini.Subscribe([this](bool ok) { versionUpdateFini(ok); });
  versionUpdateController = controller;
  engine::DontDestroyOnLoad(node);
}

// Success and failure take the same path; the flag is not looked at.
void MainEntry::versionUpdateFini(bool ok) {
  (void)ok;
  engine::Log::Info(
      "[加载] MainEntry::versionUpdateFini end (更新+加载scenemanager+挂载dll+加载场景)----------versionUpdateFini---------");
  engine::Destroy(versionUpdateController.Get());
  StartPeriodicSaveCheck();
}

void MainEntry::StartPeriodicSaveCheck() {
  // A loop that is still running is kept, so repeated calls never leave two of them saving side by
  // side.
  if (saveCheck_ && !saveCheck_.IsDone()) return;
  saveCheck_ = StartCoroutine(CheckSave());
}

engine::Routine MainEntry::CheckSave() {
  while (true) {
    // The wait comes first, so the first save check falls 30 seconds after the start and not at
    // once.
    co_yield engine::WaitForSeconds{30.0f};
    RpcInvoke::CheckSaveData();
  }
}

void MainEntry::OnApplicationPause(bool paused) {
  if (paused) {
    RpcInvoke::CheckSaveData();
    engine::Time::SetTimeScale(0);
  } else {
    // Resuming sets the scale to 1 whatever it was before the pause.
    engine::Time::SetTimeScale(1);
  }
}

void MainEntry::OnApplicationQuit() { RpcInvoke::CheckSaveData(); }

}  // namespace Assets::Scripts
