/*
 * Runs a room's own build or upgrade for the player and turns the outcome into a bool and a log
 * line. Both actions accept a null room, take success from what the room answers and leave gold
 * and level changes to the room itself. The helpers only supply the room's name and the reason for
 * the log text.
 */
#include "headquarters/RoomPlayerActions.h"

#include <string>

#include "data/Calculator.h"
#include "headquarters/RoomBase.h"
#include "platform/core/Log.h"

namespace {

std::string NameOf(const RoomBase* room) { return room->GetNode() ? room->GetNode()->Name() : std::string("?"); }

// Asks the room again after the failure, so the reason describes its state at that moment. An
// unbuilt room is reported first, before the upgrade check is consulted.
std::string RefusalOf(const RoomBase* room) {
  if (!room->Enable()) return "it is not built";
  switch (room->CouldUpgrade()) {
    case Company::UpgradeReason::Limit: return "it is at its last level";
    case Company::UpgradeReason::NotEnough: {
      const Company* hq = Company::Instance();
      return "not enough gold (" + (hq ? Calculator::GoldToString(hq->Gold()) : std::string("?")) + " of " +
             Calculator::GoldToString(room->UpgradeMoney()) + ")";
    }
    case Company::UpgradeReason::NotRow: return "its sheet has no row for its level";
    default: return "the room refused";
  }
}

}  // namespace

bool RoomPlayerActions::Build(RoomBase* room) {
  if (!room) {
    engine::Log::Info("Room build ignored: the room is gone");
    return false;
  }
  if (room->Enable()) {
    engine::Log::Info("Room build ignored: " + NameOf(room) + " is already built");
    return false;
  }
  room->EnableRoom();
  // EnableRoom's call gives no answer that is used here, so the built flag is read back to tell a
  // build from a refusal.
  if (!room->Enable()) {
    engine::Log::Info("Room build refused: " + NameOf(room));
    return false;
  }
  engine::Log::Info("Room built: " + NameOf(room) + " Lv" + std::to_string(room->Level()));
  return true;
}

bool RoomPlayerActions::Upgrade(RoomBase* room) {
  if (!room) {
    engine::Log::Info("Room upgrade ignored: the room is gone");
    return false;
  }
  // Level and price are read before the upgrade so that the log can show the old level and what
  // was asked for leaving it; afterwards the room answers for its new level.
  const int before = room->Level();
  const Money price = room->UpgradeMoney();
  if (!room->Upgrade()) {
    engine::Log::Info("Room upgrade refused: " + NameOf(room) + ", " + RefusalOf(room));
    return false;
  }
  engine::Log::Info("Room upgraded: " + NameOf(room) + " Lv" + std::to_string(before) + " -> Lv" +
                    std::to_string(room->Level()) + ", paid " + Calculator::GoldToString(price));
  return true;
}
