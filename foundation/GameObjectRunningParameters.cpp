/*
 * Copies the numbers of a JSON object into a fresh parameter object, each key filling the field of
 * the same name, once the type tag has matched.
 */
#include "foundation/GameObjectRunningParameters.h"

#include <nlohmann/json.hpp>


std::shared_ptr<GameObjectRunningParameters> GameObjectRunningParameters::FromText(const std::string& text) {
  // The false argument turns parse exceptions off: broken text gives a discarded value, which
  // fails is_object below.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || doc.value("type", std::string()) != TypeName) return nullptr;
  auto p = std::make_shared<GameObjectRunningParameters>();
  auto read = [&](const char* key, float& into) {
    auto it = doc.find(key);
    // A key that is absent or not a number leaves its field at 0.
    if (it != doc.end() && it->is_number()) into = it->get<float>();
  };
  read("MainUIPageRate", p->MainUIPageRate);
  read("LongPressTriggerRate", p->LongPressTriggerRate);
  read("LongPressInternalRate", p->LongPressInternalRate);
  read("UIAddCoin_Speed", p->UIAddCoin_Speed);
  read("UIAddCoin_Life", p->UIAddCoin_Life);
  read("UIAddCoin_Scale", p->UIAddCoin_Scale);
  read("DeliveryMoveUpPack_Speed", p->DeliveryMoveUpPack_Speed);
  read("DeliveryMoveUpPack_Life", p->DeliveryMoveUpPack_Life);
  read("DeliveryMoveUpPack_Scale", p->DeliveryMoveUpPack_Scale);
  read("DeliveryMoveUpPack_Rotate", p->DeliveryMoveUpPack_Rotate);
  read("RiderMovePack_Scale", p->RiderMovePack_Scale);
  return p;
}
