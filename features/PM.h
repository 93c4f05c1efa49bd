#pragma once
// The developer harness: where it is placed it holds lists of developer actions, runs them on
// request and logs how much gold each one spent. It adds a developer panel of its own to its object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Money.h"
#include "features/PMAction.h"
#include "platform/core/Component.h"

class PM : public engine::Component {
public:
  std::int64_t ordercount = 0;
  std::int64_t minOrder = 0;
  std::int64_t maxOrder = 0;
  Money levaddmoney{0};
  int playerLevel = 0;
  int playday = 0;
  float playdaytime = 0;
  float TimeScale = 1;
  int LastIndex = -1;
  float LastTimeSec = 0;
  std::vector<PMActionParam> _PMActionParam;
  std::vector<std::shared_ptr<PMAction>> InvokeActionList;

  // Runs the action; when the gold changed, logs who ran it, the gold left, the gold spent and the
  // action's fields. Nothing for no action.
  void DoAction(PMAction* action, const std::string& extra);
  void DoScript(PMActionScript* sc, const std::string& extra);
  // Every action of InvokeActionList, as a manual run.
  void _InvokeAction();

protected:
  void Start() override;
};
