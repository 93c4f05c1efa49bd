#pragma once
// The icon of each room kind in the main-screen UI package.
#include <string>

#include "headquarters/RoomBase.h"

class CompanyIcon {
public:
  // The "ui://" address of the room kind's icon; "" for a value outside the nine kinds.
  static std::string URL(RoomBase::RoomType type);
};
