#pragma once
// The boost-offer service on the main screen's object: every 20 s of game time it takes out the offers
// nobody accepted and draws new ones, at most one of each kind; the main screen's boost list follows
// its events. Offers and their routines live as long as the service.
#include <memory>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "incidents/IBufferGroupAble.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

class BufferGroupBase;

class BufferSubSystem : public SceneSingleton<BufferSubSystem> {
public:
  static constexpr float kDrawSeconds = 0.2f;  // real time between draws of a scheduling routine

  // Handlers take the sender (the service, or the offer whose popup closed) and the offer.
  using Handler = engine::Event<const void*, const EventBufferGroup&>;

  int ScheduleInterval = 20;
  Handler OnEventCreate;
  Handler OnEventRemove;
  std::vector<std::shared_ptr<IBufferGroupAble>> activeBufferGroups;
  float life = 0;  // seconds until the next sweep

  // An empty offer list, an interval of 20 s and a first sweep 20 s from now.
  void Init() override;
  // One scheduling routine: draws a kind every 200 ms until one is not listed, then offers it.
  void Scheduler(const void* sender);
  // A new offer of the kind; null for a value outside the four kinds.
  std::shared_ptr<BufferGroupBase> Create(BufferGroupType type);
  // Lists the offer and tells the list.
  void EventCreate(const std::shared_ptr<IBufferGroupAble>& able);
  // Takes the offer out of the list and tells the list.
  void EventRemove(const std::shared_ptr<IBufferGroupAble>& able);
  // The listed offer of that kind, or null.
  std::shared_ptr<IBufferGroupAble> Item(BufferGroupType type) const;

protected:
  void Update() override;
  void OnDestroy() override;

private:
  void Sweep();
  engine::Task Schedule();
};
