#pragma once
// Reads the running parameters once, on the first getter call.
#include <memory>

#include "foundation/GameObjectRunningParameters.h"
#include "foundation/CoreInitable.h"
#include "foundation/Initable.h"
#include "foundation/Singleton.h"

class GameObjectRunningParametersLoader : public Singleton<GameObjectRunningParametersLoader>, public CoreInitable {
public:
  std::shared_ptr<GameObjectRunningParameters> config;
  // A long press fell back to the toolkit's timing and said so; cleared when the asset is read again.
  bool longPressFallbackReported = false;

  void CoreInit() override;

  static float MainUIPageRate();
  static float PressTrigger();
  static float PressInternal();
  static float UIAddCoin_Speed();
  static float UIAddCoin_Life();
  static float UIAddCoin_Scale();
  static float DeliveryMoveUpPack_Speed();
  static float DeliveryMoveUpPack_Life();
  static float DeliveryMoveUpPack_Scale();
  static float DeliveryMoveUpPack_Rotate();
  static float RiderMovePack_Scale();

private:
  // Throws engine::NullReferenceError when the tuning asset was missing.
  static const GameObjectRunningParameters& Config();
};
