#include "town/Resident.h"

float Resident::ThrowGold(::Quality /*quality*/) { return 0; }
engine::Routine Resident::ShowStar(int /*good*/, float /*duration*/) { co_return; }
void Resident::AddTippingCoin(const Money& /*gold*/) {}
