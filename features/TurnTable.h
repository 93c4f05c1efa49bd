#pragma once
// The lucky wheel. Its popup is not part of this build: making one says so and opens nothing.
class TurnTable {
 public:
  TurnTable();
};
