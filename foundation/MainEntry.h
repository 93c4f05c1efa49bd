#pragma once
// The boot component of "SceneManager": the UI cameras and scale, the SDK host, the script domain,
// the JSON converters and the start-up controller at first start; the next town on re-entry; the
// save checks at pause, exit and every 30 s.
#include <memory>

#include "foundation/TcpClient.h"
#include "foundation/VersionUpdateController.h"
#include "platform/core/Log.h"
#include "platform/components/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/script/ScriptDomain.h"

namespace Assets::Scripts {

// The publisher SDK's manager: nothing to do on this platform.
class SdkManager : public engine::Component {};

class MainEntry : public engine::Component {
public:
  engine::Ref<VersionUpdateController> versionUpdateController;
  engine::Ref<TcpClient> tcpClient;  // read only by LogCallback; nothing sets it
  static engine::Ref<engine::Camera> BackCamera;

  void StartInitQvx();
  void StartInitEnv();
  void versionUpdateFini(bool ok);
  engine::Routine CheckSave();

  static bool IsFirstLoad() { return appdomain == nullptr; }
  void InitLogger() {}
  // Never registered: queues the text and then its stack trace on the remote log.
  void LogCallback(const std::string& log, const std::string& track, engine::LogLevel type);
  // The run's script domain; its presence marks that start-up has run.
  static const std::shared_ptr<engine::ScriptDomain>& AppDomain() { return appdomain; }
  // Forgets the run's start-up state (tests that boot more than once in one process).
  static void ResetForTests();

protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

private:
  void StartPeriodicSaveCheck();
  static std::shared_ptr<engine::ScriptDomain> appdomain;
  engine::Coroutine saveCheck_;
};

}  // namespace Assets::Scripts
