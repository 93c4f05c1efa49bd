#pragma once
// A restaurant of an area: signing, the shared shop level, its bubbles and its order loop.
#include <memory>
#include <string>

#include "data/SaveData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"

class SceneBuildingGroup;

class Merchant : public Building {
public:
  engine::Ref<SceneBuildingGroup> _residents;  // the restaurant's residential group
  std::shared_ptr<MerchantData> data;

  bool IsUnlock() const { return data && data->Enable(); }
  bool MerchantEnable();
  void LevelUp();
  void BeSelect();

  // The hand-over to the arrived rider of that name; the rider waits for it to end.
  engine::Routine DeliverymanArrive(std::string CommingName);

protected:
  void Awake() override;
};
