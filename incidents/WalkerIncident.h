#pragma once
// A tap incident that walks a circuit of the built branches on the navigation mesh with a life bar
// over it: five taps clear it and pay the tap table's reward; its time limit hides it, charges the
// penalty and opens its spawner's popup (none during a merge game). It removes itself 2.5 s after
// its spawner says it is over, and its removal resumes the tap scheduler.
#include <memory>
#include <string>

#include "data/Money.h"
#include "incidents/EventTriggerBase.h"

class CityManger;
class ClickEventSystem;
class HudBloodBar;
class IncidentSpawner;
class Rest;
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class WalkerIncident : public EventTriggerBase {
public:
  static constexpr float kRemoveDelay = 2.5f;
  static constexpr float kArriveDistance = 2.f;

  engine::Ref<CityManger> lst;  // its built-branch list, read anew at each leg
  int restIdx = 0;
  std::shared_ptr<HudBloodBar> _hudBloodBar;
  float maxLife = 5;
  engine::Ref<engine::NavMeshAgent> _nav;
  engine::Ref<engine::Animator> _anim;
  bool isdead = false;

  void OnClick() override;
  void Success() override;
  void EventTimeOut() override {}
  void Failed() override;
  // Destroys the whole object.
  void Destroyself();

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  virtual IncidentSpawner* Spawner() const = 0;
  // The name the log lines use.
  virtual std::string Label() const = 0;
  // The floating reward and the smoke; the first child's hiding belongs here too.
  virtual void ShowReward(const Money& reward) = 0;
  // After the base start step, before the walk: the kind's own set-up.
  virtual void SetUpBar() {}

private:
  engine::Routine Walk();
  engine::Ref<ClickEventSystem> scheduler_;
  bool removing_ = false;
};
