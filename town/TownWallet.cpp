#include "town/TownWallet.h"

#include "data/DataManager.h"
#include "data/SaveData.h"

namespace {
CompanyData* Record() {
  DataManager* town = DataManager::Instance();
  return town ? town->GetSaveData().company.get() : nullptr;
}

// Read in place: the bubbles compare it every frame, and a copy allocates.
const Money& HeldGold() {
  static const Money kNone(0);
  if (Company* company = Company::Instance()) return company->Gold();
  CompanyData* c = Record();
  return c ? c->Gold() : kNone;
}
}  // namespace

namespace TownWallet {
// Through the headquarters building when the level has one, so its money events are raised.
Money Gold() { return HeldGold(); }
void SetGold(const Money& value) {
  if (Company* company = Company::Instance()) return company->SetGold(value);
  if (CompanyData* c = Record()) c->SetGold(value);
}
void AddEnableRest() {
  if (Company* company = Company::Instance()) return company->SetCurEnableRest(company->CurEnableRest() + 1);
  if (CompanyData* c = Record()) {
    ++c->curEnableRest;
    DataManager::SetDirty(true);
  }
}
bool CanPay(const Money& price, bool strict) {
  if (price.Sign() < 0) return false;
  const Money& gold = HeldGold();
  return strict ? gold > price : gold >= price;
}
bool Pay(const Money& price) {
  if (!CanPay(price, false)) return false;
  SetGold(Gold() - price);
  return true;
}
}  // namespace TownWallet
