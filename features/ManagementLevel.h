#pragma once
// The management room's level, which keys the daily reward tables; 0 without a headquarters.
#include "headquarters/CompanyInside.h"
#include "headquarters/RoomBase.h"

inline int ManagementLevel() {
  CompanyInside* inside = CompanyInside::Instance();
  RoomBase* management = inside ? inside->GetRoom(RoomBase::RoomType::Management) : nullptr;
  return management ? management->Level() : 0;
}
