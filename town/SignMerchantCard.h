#pragma once
// Older canvas card: signs the next restaurant of the built areas.
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CityManger;

class SignMerchantCard : public engine::Component {
public:
  engine::Ref<engine::canvas::Text> SignMerchantMoney;
  engine::Ref<engine::canvas::Text> TextMerchantNum;
  engine::Ref<CityManger> citymgr;
  engine::Ref<engine::canvas::Button> btn;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
