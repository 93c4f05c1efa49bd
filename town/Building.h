#pragma once
// Base of every town building: arrival point, four level-model slots and the tap test that turns a
// short press on the building's collider into its touch action. The level load names the building's
// area through restName.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/input/PointerHandler.h"

class Building : public engine::Component, public engine::PointerHandler {
public:
  // A press that moved the main camera this far or more is a pan.
  static constexpr float kTapDistance = 5.0f;

  int defaultLevel = 0;
  engine::Ref<engine::Node> ArriveTransform;
  bool hasTryGetTrans = false;
  float holdDistance = 0;
  engine::Vector3 pointA, pointB;
  std::string restName;  // object name of the area's branch, "区域{i}"
  // Level-model slots 1..4 at indices 0..3: the child whose name ends in that digit, or nothing.
  std::vector<engine::Ref<engine::Node>> modelSwitcher;

  // The action of a tap on the building.
  virtual void TouchBuilding() {}
  virtual engine::Routine UpgradeEff();
  virtual engine::Routine BuildEff();

  engine::Vector3 ArrivePosWorld();
  void PmTouchBuilding() { TouchBuilding(); }
  bool IsTouch() const { return holdDistance < kTapDistance; }

  void OnMouseDown() override;
  void OnMouseUp() override;

protected:
  void Awake() override { CreateStep(); }
  // Fills the level-model slots.
  virtual void CreateStep();
  // Shows slot `index` (0..3) alone, or none for -1.
  void ShowModelSlot(int index);
};
