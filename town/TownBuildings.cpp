/*
 * Appends a restaurant to its branch's list without checking for duplicates.
 */
#include "town/TownBuildings.h"

void Rest::RegisterMerchant(Merchant* merchant) { merchants_.emplace_back(merchant); }
