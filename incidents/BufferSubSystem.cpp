/*
 * Keeps a small set of boost offers in circulation. Update counts down to a sweep, which replaces
 * the idle offers by starting one scheduling routine for each; a routine draws kinds until it
 * finds a free one, creates the offer and lists it. Offers leave through a sweep or through
 * EventRemove at the end of their run, and OnDestroy disposes whatever is still listed.
 */
#include "incidents/BufferSubSystem.h"

#include <algorithm>

#include "incidents/BoostMarkers.h"
#include "platform/core/Engine.h"
#include "platform/device/Random.h"

void BufferSubSystem::Init() {
  activeBufferGroups.clear();
  ScheduleInterval = 20;
  life = 20;
}

void BufferSubSystem::Update() {
  life -= engine::Time::DeltaTime();
  if (life >= 0) return;
  life = static_cast<float>(ScheduleInterval);
  Sweep();
}

// Nothing listed: two offers. Otherwise every offer still idle goes and is replaced; accepted ones stay.
void BufferSubSystem::Sweep() {
  if (activeBufferGroups.empty()) {
    Scheduler(this);
    Scheduler(this);
    return;
  }
  std::vector<std::shared_ptr<IBufferGroupAble>> idle;
  // Idle offers are collected first and announced afterwards, so no handler runs while the vector
  // is being rearranged.
  std::erase_if(activeBufferGroups, [&idle](const std::shared_ptr<IBufferGroupAble>& a) {
    if (!a || a->State() != BufferState::Idle) return false;
    idle.push_back(a);
    return true;
  });
  for (const auto& a : idle) {
    OnEventRemove.Raise(this, EventBufferGroup{a});
    a->Dispose();
  }
  // One routine per offer removed keeps the number steady: with one running and one idle, the idle
  // one is replaced and two are listed again.
  for (std::size_t i = 0; i < idle.size(); ++i) Scheduler(this);
}

void BufferSubSystem::Scheduler(const void*) {
  if (engine::Engine* e = engine::Engine::Current()) e->StartTask(Schedule(), this);
}

// Each routine tests the list after its own wait, so two at once never list one kind twice.
engine::Task BufferSubSystem::Schedule() {
  for (;;) {
    const auto kind = static_cast<BufferGroupType>(engine::Random::Global().Range(0, 4));
    co_await engine::Delay{kDrawSeconds};
    // A listed kind is drawn again after another wait. There is no limit on tries, so with all
    // four kinds listed the routine goes on until one leaves.
    if (Item(kind)) continue;
    EventCreate(Create(kind));
    co_return;
  }
}

std::shared_ptr<BufferGroupBase> BufferSubSystem::Create(BufferGroupType type) {
  switch (type) {
    case BufferGroupType::DoubledExperience: return BufferGroupBase::Make<DoubledExperienceBufferGroup>(this);
    case BufferGroupType::DoubleRevenue: return BufferGroupBase::Make<DoubleRevenueBufferGroup>(this);
    case BufferGroupType::FullSpeedUp: return BufferGroupBase::Make<FullSpeedUpBufferGroup>(this);
    case BufferGroupType::DoubleTheTip: return BufferGroupBase::Make<DoubleTheTipBufferGroup>(this);
  }
  return nullptr;
}

void BufferSubSystem::EventCreate(const std::shared_ptr<IBufferGroupAble>& able) {
  if (!able) return;
  // Listed before the event, so a handler already finds the offer through Item.
  activeBufferGroups.push_back(able);
  OnEventCreate.Raise(this, EventBufferGroup{able});
}

void BufferSubSystem::EventRemove(const std::shared_ptr<IBufferGroupAble>& able) {
  // The caller passes a pointer of its own; a reference to an element of this vector would change
  // under the erase.
  std::erase(activeBufferGroups, able);
  OnEventRemove.Raise(this, EventBufferGroup{able});
}

std::shared_ptr<IBufferGroupAble> BufferSubSystem::Item(BufferGroupType type) const {
  for (const auto& a : activeBufferGroups)
    if (a && a->GroupType() == type) return a;
  return nullptr;
}

// The offers go with the service: their popups and fly-ins close, and their routines end with them.
void BufferSubSystem::OnDestroy() {
  // Moved out first, so the member list is already empty while the offers are being disposed.
  auto offers = std::move(activeBufferGroups);
  activeBufferGroups.clear();
  for (const auto& a : offers)
    if (a) a->Dispose();
  SceneSingleton<BufferSubSystem>::OnDestroy();
}
