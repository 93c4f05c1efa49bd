#pragma once
// The tuning numbers of list refreshes, long presses, coin pops and parcel effects, read from one
// tuning asset on first use.
#include <memory>
#include <string>

class GameObjectRunningParameters {
public:
  static constexpr const char* Path = "Prefabs/Game Object Running Parameters.asset";
  static constexpr const char* TypeName = "GameObjectRunningParameters";

  float MainUIPageRate = 0;
  float LongPressTriggerRate = 0;
  float LongPressInternalRate = 0;
  float UIAddCoin_Speed = 0;
  float UIAddCoin_Life = 0;
  float UIAddCoin_Scale = 0;
  float DeliveryMoveUpPack_Speed = 0;
  float DeliveryMoveUpPack_Life = 0;
  float DeliveryMoveUpPack_Scale = 0;
  float DeliveryMoveUpPack_Rotate = 0;
  float RiderMovePack_Scale = 0;

  // The tuning asset as this type; null when the text is not one (wrong type tag or not JSON).
  static std::shared_ptr<GameObjectRunningParameters> FromText(const std::string& text);
};
