/*
 * Checks how the tuning values are parsed, first from the asset in the source tree and then from
 * short literal texts.
 */
#include "foundation/GameObjectRunningParameters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(GameObjectRunningParameters, ShippedAssetParsesWithPositiveValues) {
  std::ifstream in(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/" + GameObjectRunningParameters::Path);
  ASSERT_TRUE(in) << "tuning asset missing";
  std::stringstream text;
  text << in.rdbuf();
  auto p = GameObjectRunningParameters::FromText(text.str());
  ASSERT_TRUE(p);
  // The fields are listed by hand because a field missing from the text reads as 0, as the last
  // test shows, so a key lost from the asset fails here.
  for (float v : {p->MainUIPageRate, p->LongPressTriggerRate, p->LongPressInternalRate, p->UIAddCoin_Speed,
                  p->UIAddCoin_Life, p->UIAddCoin_Scale, p->DeliveryMoveUpPack_Speed, p->DeliveryMoveUpPack_Life,
                  p->DeliveryMoveUpPack_Scale, p->DeliveryMoveUpPack_Rotate, p->RiderMovePack_Scale})
    EXPECT_GT(v, 0.0f);
}

TEST(GameObjectRunningParameters, OtherTextIsNotTheTuningAsset) {
  EXPECT_FALSE(GameObjectRunningParameters::FromText("not json"));
  // This is valid JSON with a known key, so only its type value can get it refused.
  EXPECT_FALSE(GameObjectRunningParameters::FromText(R"({"type":"Other","MainUIPageRate":1})"));
  auto p = GameObjectRunningParameters::FromText(R"({"type":"GameObjectRunningParameters","MainUIPageRate":2.5})");
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->MainUIPageRate, 2.5f);
  EXPECT_FLOAT_EQ(p->RiderMovePack_Scale, 0.0f);
}
