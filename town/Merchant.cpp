#include "town/Merchant.h"

#include "data/DataManager.h"

void Merchant::Awake() {
  if (DataManager* town = DataManager::Instance()) data = town->GetMerchantData(GetNode()->Name());
  Building::Awake();
}

bool Merchant::MerchantEnable() {
  if (!data) return false;
  data->SetEnable(true);
  return true;
}

void Merchant::LevelUp() {}
void Merchant::BeSelect() {}

engine::Routine Merchant::DeliverymanArrive(std::string /*CommingName*/) { co_return; }
