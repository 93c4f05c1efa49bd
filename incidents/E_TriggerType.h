#pragma once
// The six kinds of town incident; bubbles, list icons and spawners switch on these values.
#include <cstdint>

enum class E_TriggerType : std::int32_t {
  Tornado = 0x10001,
  RoadDamage = 0x10002,
  StealFood = 0x10003,
  PeerCompetition = 0x10004,
  Fire = 0x10005,
  Storm = 0x10006,
};
