#pragma once
// Start-up after the boot component while the bundle update check and the script host are not in:
// the offline path of the update controller, straight on to the preload and the first level.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/script/ScriptDomain.h"

class OfflineVersionUpdate : public engine::Component {
public:
  std::shared_ptr<engine::ScriptDomain> appdomain;
  engine::Event<bool> OnFini;

protected:
  void Start() override;
  void OnDestroy() override;

private:
  engine::Routine StepLoad3();
  bool preloadDone_ = false;
  engine::SubscriptionId preloadSub_ = 0;
};
