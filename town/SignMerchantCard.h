#pragma once
// Older canvas card: signs the next restaurant of the built areas.
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CityManger;

class SignMerchantCard : public engine::Component {
public:
  engine::Ref<engine::CanvasText> SignMerchantMoney;
  engine::Ref<engine::CanvasText> TextMerchantNum;
  engine::Ref<CityManger> citymgr;
  engine::Ref<engine::CanvasButton> btn;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
