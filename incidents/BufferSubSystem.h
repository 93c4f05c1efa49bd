#pragma once
// The boost-offer service on the main screen's object: the offers shown or running, and the events the
// main screen's boost list follows. The 20 s sweep that makes and replaces offers comes with the boosts.
#include <memory>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "incidents/IBufferGroupAble.h"
#include "platform/core/Event.h"

class BufferSubSystem : public SceneSingleton<BufferSubSystem> {
public:
  // Handlers take the sender (the service, or the offer whose popup closed) and the offer.
  using Handler = engine::Event<const void*, const EventBufferGroup&>;

  int ScheduleInterval = 20;
  Handler OnEventCreate;
  Handler OnEventRemove;
  std::vector<std::shared_ptr<IBufferGroupAble>> activeBufferGroups;
  float life = 0;  // seconds until the next sweep

  // An empty offer list, an interval of 20 s and a first sweep 20 s from now.
  void Init() override;
  // Lists the offer and tells the list.
  void EventCreate(const std::shared_ptr<IBufferGroupAble>& able);
  // Takes the offer out of the list and tells the list.
  void EventRemove(const std::shared_ptr<IBufferGroupAble>& able);
  // The listed offer of that kind, or null.
  std::shared_ptr<IBufferGroupAble> Item(BufferGroupType type) const;
};
