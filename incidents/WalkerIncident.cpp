/*
 * Walks an incident from rest to rest while taps wear its life down. Start caches the components,
 * launches the walk and the time limit, and wires the bar's click to OnClick. The last tap leads
 * to Success and a loss to Failed. Removal goes through the spawner's IsOver flag, which Update
 * watches, and OnDestroy then sets the tap scheduler going again.
 */
#include "incidents/WalkerIncident.h"

#include "incidents/ClickEventSystem.h"
#include "incidents/HudBloodBar.h"
#include "incidents/IncidentRewards.h"
#include "incidents/IncidentSpawner.h"
#include "merge_game/MergeGameMain3D.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "town/CityManger.h"
#include "town/Rest.h"

namespace {
// Made outside the routine: a lambda with captures built inside a co_yield is destroyed twice.
engine::WaitUntil Arrived(engine::Ref<engine::NavMeshAgent> nav) {
  return engine::WaitUntil([nav] {
    engine::NavMeshAgent* a = nav.Get();
    // A vanished agent counts as arrived, so Walk resumes and ends at its null check.
    if (!a) return true;
    return engine::Vector3::Distance(a->Destination(), a->GetNode()->Position()) < WalkerIncident::kArriveDistance;
  });
}
}  // namespace

void WalkerIncident::Start() {
  EventTriggerBase::Start();
  _nav = GetComponent<engine::NavMeshAgent>();
  _anim = GetComponent<engine::Animator>();
  lst = CityManger::Instance();
  scheduler_ = ClickEventSystem::Instance();
  StartCoroutine(Walk());
  StartTimeLimit();
  if (engine::Node* hud = HudGo.Get()) {
    _hudBloodBar = std::make_shared<HudBloodBar>(hud);
    // The handler holds a Ref, not a raw pointer, so a click that comes after the incident is
    // destroyed does nothing.
    engine::Ref<WalkerIncident> self(this);
    _hudBloodBar->OnClick().Set([self] {
      if (WalkerIncident* w = self.Get()) w->OnClick();
    });
    _hud = _hudBloodBar;
  }
  SetUpBar();
}

engine::Routine WalkerIncident::Walk() {
  while (true) {
    CityManger* city = lst.Get();
    engine::NavMeshAgent* nav = _nav.Get();
    const int n = city ? static_cast<int>(city->LstEnableRest.size()) : 0;
    if (!nav || n == 0) co_return;
    // Advances before use and wraps at the current length: with 3 rests and restIdx 0 the legs go
    // to 1, 2, 0. A list that has shrunk since the last leg also wraps to 0.
    restIdx = restIdx + 1 >= n ? 0 : restIdx + 1;
    if (Rest* rest = city->LstEnableRest[static_cast<std::size_t>(restIdx)].Get())
      nav->SetDestination(rest->ArrivePosWorld());
    co_yield Arrived(_nav);
  }
}

void WalkerIncident::Update() {
  KeepHud();
  IncidentSpawner* spawner = Spawner();
  if (!spawner || !spawner->IsOver || removing_) return;
  // Told once and removed once: a later frame finds it already on its way out.
  removing_ = true;
  RaiseDispose();
  engine::Destroy(GetNode(), kRemoveDelay);
}

void WalkerIncident::OnClick() {
  if (isdead) {
    engine::Log::Info("Incident " + Label() + ": already cleared, tap ignored");
    return;
  }
  lifeValue -= 1;
  if (_hudBloodBar) {
    // With maxLife 5, a tap that leaves 4 fills the bar to 4 / 5 = 0.8.
    _hudBloodBar->SetFill(lifeValue / maxLife);
    _hudBloodBar->Play();
  }
  if (engine::Node* second = GetNode()->GetChild(1)) second->SetActive(false);
  engine::Log::Info("Incident " + Label() + " tapped, " + std::to_string(static_cast<int>(lifeValue)) + " left");
  if (lifeValue <= 0) {
    Success();
    isdead = true;
  }
}

void WalkerIncident::Success() {
  MarkCleared();
  // This flag is what makes Update schedule the removal.
  if (IncidentSpawner* spawner = Spawner()) spawner->IsOver = true;
  if (_hudBloodBar) _hudBloodBar->Dispose();
  const Money reward = IncidentRewards::ClickReward();
  IncidentRewards::Pay(reward, Label());
  ShowReward(reward);
}

void WalkerIncident::Failed() {
  if (isdead || Cleared()) return;
  // Hidden by scale, so the object lives on until the spawner is over.
  GetNode()->SetLocalScale(engine::Vector3::Zero());
  IncidentSpawner* spawner = Spawner();
  if (!spawner) return;
  if (MergeGameMain3D::isGame) {
    // No popup opens during a merge game, so the incident is closed right here.
    spawner->IsOver = true;
    IncidentRewards::Charge(IncidentRewards::ClickPunish(), Label());
    return;
  }
  // A popup already open means no second charge. On this path IsOver is left alone, and the hidden
  // object waits until it is raised elsewhere.
  if (spawner->ExistPop) return;
  const Money punish = IncidentRewards::ClickPunish();
  IncidentRewards::Charge(punish, Label());
  spawner->Popup(punish);
}

void WalkerIncident::Destroyself() { engine::Destroy(GetNode()); }

void WalkerIncident::OnDestroy() {
  // Tied to destruction itself, so the scheduler resumes whether the incident was cleared, failed
  // or removed through Destroyself.
  if (ClickEventSystem* s = scheduler_.Get()) s->EventActived(true);
}
