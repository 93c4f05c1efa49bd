#pragma once
// Older canvas card: builds the next branch of the town.
#include "platform/canvas/Button.h"
#include "platform/canvas/Text.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CityManger;

class BuildRestCard : public engine::Component {
public:
  engine::Ref<engine::canvas::Text> BuildRestMoney;
  engine::Ref<engine::canvas::Text> TextRestNum;
  engine::Ref<engine::canvas::Button> btn;
  engine::Ref<CityManger> citymgr;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
