/*
 * Holds the loaded tuning asset and hands out its numbers through static getters. Each getter goes
 * through Config, which reaches the singleton's asset and throws when there is none, so a caller
 * gets a number from the asset or an exception, never a made-up default.
 */
#include "foundation/GameObjectRunningParametersLoader.h"

#include "foundation/ResLoadManager.h"
#include "platform/core/Errors.h"

void GameObjectRunningParametersLoader::CoreInit() {
  longPressFallbackReported = false;
  // An empty result is kept without complaint and surfaces later, as the exception of the first
  // getter called.
  config = ResLoadManager::Instance()->GetAsset<GameObjectRunningParameters>(GameObjectRunningParameters::Path);
}

const GameObjectRunningParameters& GameObjectRunningParametersLoader::Config() {
  const auto& config = Instance()->config;
  if (!config) throw engine::NullReferenceError("running parameters: no tuning asset");
  // The reference is good only while config holds this asset; the getters copy their float out at
  // once.
  return *config;
}

float GameObjectRunningParametersLoader::MainUIPageRate() { return Config().MainUIPageRate; }
float GameObjectRunningParametersLoader::PressTrigger() { return Config().LongPressTriggerRate; }
float GameObjectRunningParametersLoader::PressInternal() { return Config().LongPressInternalRate; }
float GameObjectRunningParametersLoader::UIAddCoin_Speed() { return Config().UIAddCoin_Speed; }
float GameObjectRunningParametersLoader::UIAddCoin_Life() { return Config().UIAddCoin_Life; }
float GameObjectRunningParametersLoader::UIAddCoin_Scale() { return Config().UIAddCoin_Scale; }
float GameObjectRunningParametersLoader::DeliveryMoveUpPack_Speed() { return Config().DeliveryMoveUpPack_Speed; }
float GameObjectRunningParametersLoader::DeliveryMoveUpPack_Life() { return Config().DeliveryMoveUpPack_Life; }
float GameObjectRunningParametersLoader::DeliveryMoveUpPack_Scale() { return Config().DeliveryMoveUpPack_Scale; }
float GameObjectRunningParametersLoader::DeliveryMoveUpPack_Rotate() { return Config().DeliveryMoveUpPack_Rotate; }
float GameObjectRunningParametersLoader::RiderMovePack_Scale() { return Config().RiderMovePack_Scale; }
