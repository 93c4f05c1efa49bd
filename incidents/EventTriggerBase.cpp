/*
 * Carries what the incident kinds share: the announcement to the host, the bubble's node, the time
 * limit and the tap test. Start finds the host that later notifications go through, so a kind
 * calls it before starting its time limit. A limit that runs out calls the kind's Failed and then
 * tells the host.
 */
#include "incidents/EventTriggerBase.h"

#include "foundation/SceneHelper.h"
#include "foundation/ui/IHudable.h"
#include "incidents/CityTriggerSystem.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/components/Camera.h"
#include "platform/core/Node.h"
#include "platform/ui/Stage.h"
#include "town/EasyCamera.h"

engine::Vector3 EventTriggerBase::FocusOnPosition() const { return GetNode()->Position(); }

void EventTriggerBase::Start() {
  pointA = pointB = engine::Vector3::Zero();
  holdDistance = 0;
  distance = lifeValue = maxValue = 5;
  host_ = CityTriggerSystem::Instance();
  // Raised before the Hud node exists, so a create handler finds HudGo still empty.
  if (CityTriggerSystem* host = host_.Get()) host->OnEventCreate.Raise(host, this);
  engine::Node* hud = engine::Node::Create("Hud");
  hud->SetParent(GetNode(), false);
  HudGo = hud;
}

void EventTriggerBase::Update() { KeepHud(); }

void EventTriggerBase::KeepHud() {
  engine::Node* hud = HudGo.Get();
  if (!hud) return;
  const bool show = !MergeGameMain3D::isGame;
  if (hud->ActiveSelf() != show) hud->SetActive(show);
  if (_hud) hud->SetEulerAngles(_hud->WorldEulerAngles());
}

CityTriggerSystem* EventTriggerBase::Host() const { return host_.Get(); }

void EventTriggerBase::RaiseDispose() {
  if (CityTriggerSystem* host = host_.Get()) host->OnEventDispose.Raise(host, this);
}

void EventTriggerBase::StartTimeLimit() { failRoutine_ = StartCoroutine(WaitForFail(FailTime)); }

void EventTriggerBase::MarkCleared() {
  cleared_ = true;
  // The flag and the stop both keep a cleared incident from failing later.
  if (failRoutine_) StopCoroutine(failRoutine_);
  failRoutine_ = engine::Coroutine();
}

engine::Routine EventTriggerBase::WaitForFail(float time) {
  // The stamp follows the device clock but the wait below runs in game time; 300 s puts the stamp
  // five minutes ahead.
  DeadTimeStamp = DateTime::Now() + TimeSpan(static_cast<std::int64_t>(time * TimeSpan::kTicksPerSecond));
  co_yield engine::WaitForSeconds{time};
  if (cleared_) co_return;
  Failed();
  RaiseDispose();
}

bool EventTriggerBase::IsTouch() const {
  // With distance at 5, a camera travel of 4.9 is a tap and one of 5 is a pan.
  return holdDistance < distance && !fgui::Stage::inst().isTouchOnUI() && !EasyCamera::IsClickUGUI();
}

void EventTriggerBase::OnMouseDown() {
  if (engine::Camera* cam = SceneHelper::MainCamera()) pointA = cam->GetNode()->Position();
}

void EventTriggerBase::OnMouseUp() {
  if (engine::Camera* cam = SceneHelper::MainCamera()) pointB = cam->GetNode()->Position();
  holdDistance = engine::Vector3::Distance(pointA, pointB);
  if (IsTouch() && !MergeGameMain3D::isGame) OnClick();
}
