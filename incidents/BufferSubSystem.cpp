#include "incidents/BufferSubSystem.h"

#include <algorithm>

void BufferSubSystem::Init() {
  activeBufferGroups.clear();
  ScheduleInterval = 20;
  life = 20;
}

void BufferSubSystem::EventCreate(const std::shared_ptr<IBufferGroupAble>& able) {
  if (!able) return;
  activeBufferGroups.push_back(able);
  OnEventCreate.Raise(this, EventBufferGroup{able});
}

void BufferSubSystem::EventRemove(const std::shared_ptr<IBufferGroupAble>& able) {
  std::erase(activeBufferGroups, able);
  OnEventRemove.Raise(this, EventBufferGroup{able});
}

std::shared_ptr<IBufferGroupAble> BufferSubSystem::Item(BufferGroupType type) const {
  for (const auto& a : activeBufferGroups)
    if (a && a->GroupType() == type) return a;
  return nullptr;
}
