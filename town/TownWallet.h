#pragma once
// The headquarters' gold and built-branch count as the town's buildings pay and count them; the
// same company record the headquarters building reads and writes.
#include <cstdint>

#include "data/Money.h"

// Answers of the construction and upgrade checks.
enum class UpgradeReason : std::int32_t { OK = 0, NotRow = 1, NotEnough = 2, Limit = 3 };

namespace TownWallet {
// 0 when no town is loaded.
Money Gold();
void SetGold(const Money& value);
void AddEnableRest();
// True when the gold pays the price: never for the "no price" value -1 or any negative price.
bool CanPay(const Money& price, bool strict);
// Pays a valid price the gold covers; false (nothing changes) otherwise.
bool Pay(const Money& price);
}  // namespace TownWallet
