#include "features/TurnTable.h"

#include "platform/core/Log.h"

TurnTable::TurnTable() { engine::Log::Info("TurnTable: the lucky wheel popup is not in this build; nothing opens"); }
