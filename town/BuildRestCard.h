#pragma once
// Older canvas card: builds the next branch of the town.
#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CityManger;

class BuildRestCard : public engine::Component {
public:
  engine::Ref<engine::CanvasText> BuildRestMoney;
  engine::Ref<engine::CanvasText> TextRestNum;
  engine::Ref<engine::CanvasButton> btn;
  engine::Ref<CityManger> citymgr;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
