#include "town/TownWallet.h"

#include "data/DataManager.h"
#include "data/SaveData.h"

namespace {
CompanyData* Record() {
  DataManager* town = DataManager::Instance();
  return town ? town->GetSaveData().company.get() : nullptr;
}
}  // namespace

namespace TownWallet {
Money Gold() {
  CompanyData* c = Record();
  return c ? c->Gold() : Money(0);
}
void SetGold(const Money& value) {
  if (CompanyData* c = Record()) c->SetGold(value);
}
void AddEnableRest() {
  if (CompanyData* c = Record()) {
    ++c->curEnableRest;
    DataManager::SetDirty(true);
  }
}
bool CanPay(const Money& price, bool strict) {
  if (price.Sign() < 0) return false;
  Money gold = Gold();
  return strict ? gold > price : gold >= price;
}
bool Pay(const Money& price) {
  if (!CanPay(price, false)) return false;
  SetGold(Gold() - price);
  return true;
}
}  // namespace TownWallet
