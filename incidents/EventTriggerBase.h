#pragma once
// A live town incident on its scene object: it tells the host when it starts, tells a tap on its
// body from a camera pan, waits for its time limit and keeps its bubble hidden during a merge game.
#include <memory>
#include <optional>

#include "data/DateTime.h"
#include "incidents/E_TriggerType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/input/PointerHandler.h"

class CityTriggerSystem;
class IHudable;

class EventTriggerBase : public engine::Component, public engine::PointerHandler {
public:
  static constexpr float kFailTime = 300.f;

  // The child that carries the incident's bubble.
  engine::Ref<engine::Node> HudGo;
  float FailTime = kFailTime;
  // The main camera's world position at press and at release, and its travel between them.
  engine::Vector3 pointA, pointB;
  float holdDistance = 0;
  // The largest camera travel that still counts as a tap (strictly below).
  float distance = 5;
  float lifeValue = 5;
  float maxValue = 5;
  std::shared_ptr<IHudable> _hud;
  // When the incident fails, by the device clock; unset for kinds without a time limit.
  std::optional<DateTime> DeadTimeStamp;
  E_TriggerType Type = E_TriggerType::Tornado;

  // Where the camera centres when the incident is picked in the live list.
  virtual engine::Vector3 FocusOnPosition() const;
  virtual void Success() = 0;
  virtual void EventTimeOut() = 0;
  virtual void Failed() = 0;
  // A tap on the incident's body.
  virtual void OnClick() {}

  // Waits `time` game seconds, then fails the incident and tells the host it ended; nothing once
  // the incident was cleared.
  engine::Routine WaitForFail(float time);
  // A press that moved the camera less than `distance` and reached no UI.
  bool IsTouch() const;
  // Cleared: the time limit will not fail it any more.
  bool Cleared() const { return cleared_; }

  void OnMouseDown() override;
  void OnMouseUp() override;

protected:
  void Start() override;
  void Update() override;
  // Stops the time limit; kinds call it when the player clears them.
  void MarkCleared();
  // The host met at the start step; null once the level is gone.
  CityTriggerSystem* Host() const;
  void RaiseDispose();
  // HudGo active exactly while no merge game runs, turned to the bubble's rotation.
  void KeepHud();
  // Starts the time limit of FailTime seconds as a routine of this incident.
  void StartTimeLimit();

private:
  engine::Ref<CityTriggerSystem> host_;
  engine::Coroutine failRoutine_;
  bool cleared_ = false;
};
