#pragma once
// The level's incident host on "SceneObject": the live incidents, the notifications the main
// screen's incident list listens to, a half-second tick, and the schedule loops of the three
// schedulers, started by the number of built branches (3: advert, 4: tap, 5: swipe).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class AdEventSystem;
class CityManger;
class ClickEventSystem;
class EventTriggerBase;
class SlideEventSystem;

class CityTriggerSystem : public engine::Component {
public:
  static constexpr std::size_t kMaxTriggers = 3;
  static constexpr int kAdBranches = 3, kClickBranches = 4, kSlideBranches = 5;

  // Gets or adds the host on the level object; null while no level is loaded.
  static CityTriggerSystem* Instance();

  engine::Ref<CityManger> _cityMgr;
  engine::Ref<SlideEventSystem> _slideEventSystem;
  engine::Ref<AdEventSystem> _adEventSystem;
  engine::Ref<ClickEventSystem> _clickEventSystem;
  // Built branches at the last activation.
  int _restCount = 0;
  float _defaultDuration = 0.5f;
  float _tickDuration = 0.5f;
  // The live incidents in the order they started, at most three; the host's own handlers,
  // subscribed first, keep it.
  std::vector<engine::Ref<EventTriggerBase>> Triggers;
  // Raised by each incident when it starts and when it ends (an end may be told more than once).
  engine::Event<CityTriggerSystem*, EventTriggerBase*> OnEventCreate;
  engine::Event<CityTriggerSystem*, EventTriggerBase*> OnEventDispose;
  // Every 0.5 s of frame time, with the local date and time in 100-ns ticks.
  engine::Event<CityTriggerSystem*, std::int64_t> OnTick;

  // (Re)starts the schedule loops the number of built branches allows; a loop already running for
  // a scheduler is replaced, so its wait begins again.
  void ActiveSystem();
  // The live incidents still in existence.
  std::size_t LiveCount() const;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  void Restart(engine::Coroutine& loop, engine::Routine routine);
  engine::Coroutine _adLoop, _clickLoop, _slideLoop;
};
